#include "platform/Bitmap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/BmpDecoder.h"
#include "platform/Exception.h"
#include "platform/PlatformMessages.h"

void TBitmap::LoadFromFile(const std::string& name) {
  // POSIX rather than a stream: fstat on the opened descriptor tells a
  // directory or a device from a regular file without a race.
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw Exception(FormatMessage(SCannotOpenFile, name));
  struct DescriptorCloser {
    int descriptor;
    ~DescriptorCloser() { ::close(descriptor); }
  } closer{descriptor};
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    throw Exception(FormatMessage(SCannotOpenFile, name));

  // Bytes past MaxBmpUsefulBytes can never be part of an accepted image, so
  // an absurdly large file is not read whole into memory.
  const std::uint64_t fileSize = static_cast<std::uint64_t>(status.st_size);
  const std::size_t wanted = static_cast<std::size_t>(std::min(fileSize, MaxBmpUsefulBytes));
  // Not cleared first: read() fills it, and what it does not fill is cut off.
  ByteBuffer bytes(wanted);
  std::size_t filled = 0;
  while (filled < wanted) {  // each turn reads at least one byte or ends the loop
    const ssize_t got = ::read(descriptor, bytes.data() + filled, wanted - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw Exception(SStreamReadError);
    if (got == 0) break;  // the file shrank while we read it
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  LoadFromBytes(bytes.data(), bytes.size());
}

void TBitmap::LoadFromBytes(const std::uint8_t* data, std::size_t size) {
  DecodedBmp decoded = DecodeBmp(data, size);  // throws before anything changes
  width_ = decoded.Width;
  height_ = decoded.Height;
  pixels_ = std::move(decoded.Pixels);
}

void TBitmap::SetSize(int width, int height, std::uint32_t fill) {
  if (width <= 0 || height <= 0) {
    width_ = height_ = 0;
    pixels_.clear();
    return;
  }
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  width_ = width;
  height_ = height;
}
