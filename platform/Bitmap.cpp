#include "platform/Bitmap.h"

#include <fstream>
#include <iterator>

#include "platform/BmpDecoder.h"
#include "platform/Exception.h"
#include "platform/PlatformMessages.h"

void TBitmap::LoadFromFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) throw Exception(FormatMessage(SCannotOpenFile, name));
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                        std::istreambuf_iterator<char>());
  if (file.bad()) throw Exception(SStreamReadError);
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
