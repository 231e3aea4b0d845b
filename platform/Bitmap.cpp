#include "platform/Bitmap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "platform/BmpDecoder.h"
#include "platform/BmpStream.h"
#include "platform/Exception.h"
#include "platform/PlatformMessages.h"

namespace {

// A 2000 x 2000 page: the most pixel memory a thread keeps between loads.
constexpr std::size_t KeptPixels = 2000u * 2000u;

// Each thread decodes into the buffer its previous image gave up, so a
// page lands in memory that is already mapped instead of fresh pages
// faulted in one by one; a failed load leaves the bitmap untouched.
thread_local PixelBuffer SparePixels;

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
  LoadFromDescriptor(descriptor);
}

void TBitmap::LoadFromDescriptor(int descriptor, const BmpLimits& limits, BmpStreamStart start) {
  const BmpSize size = ReadBmpFrom(descriptor, SparePixels, limits, start);  // throws before anything changes
  width_ = size.Width;
  height_ = size.Height;
  colours_ = size.Colours;
  pixels_.swap(SparePixels);
  if (SparePixels.capacity() > KeptPixels) PixelBuffer().swap(SparePixels);
}
void TBitmap::LoadFromBytes(const std::uint8_t* data, std::size_t size, const BmpLimits& limits) {
  DecodedBmp decoded = DecodeBmp(data, size, limits);  // throws before anything changes
  width_ = decoded.Width;
  height_ = decoded.Height;
  colours_ = decoded.Colours;
  pixels_ = std::move(decoded.Pixels);
}

void TBitmap::SetSize(int width, int height, std::uint32_t fill) {
  colours_ = BmpColours::Unknown;
  if (width <= 0 || height <= 0) {
    width_ = height_ = 0;
    pixels_.clear();
    return;
  }
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  width_ = width;
  height_ = height;
}
