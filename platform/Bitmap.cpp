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

namespace {

// A 2000 x 2000 page at 32 bits and a generous header: larger files are
// rare, and their buffer is given back after the load.
constexpr std::size_t KeptFileBufferBytes = 2000u * 2000u * 4u + 64u * 1024u;

}  // namespace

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
  // Kept from one load to the next, so that a page's bytes land in memory
  // already mapped instead of fresh pages faulted in one by one; not
  // cleared: read() fills it, and what it does not fill is cut off.
  thread_local ByteBuffer bytes;
  bytes.resize(wanted);
  std::size_t filled = 0;
  while (filled < wanted) {  // each turn reads at least one byte or ends the loop
    const ssize_t got = ::read(descriptor, bytes.data() + filled, wanted - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw Exception(SStreamReadError);
    if (got == 0) break;  // the file shrank while we read it
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  // Held past the load only up to the size of the largest image a read takes.
  struct BufferTrimmer {
    ByteBuffer& bytes;
    ~BufferTrimmer() {
      if (bytes.capacity() > KeptFileBufferBytes) ByteBuffer().swap(bytes);
    }
  } trimmer{bytes};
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
