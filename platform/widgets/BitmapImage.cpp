// Colour order conversion from the bitmap's 0x00BBGGRR to Qt's 0xffRRGGBB.
#include "platform/widgets/BitmapImage.h"

#include <cstdint>

QImage ToQImage(const TBitmap& bitmap) {
  if (bitmap.Empty()) return QImage();
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint32_t* source = bitmap.Row(y);
    auto* target = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      const std::uint32_t c = source[x];
      // Red moves up from the low byte, blue comes down from the third and green stays: 0x00102030
      // becomes 0xFF302010. The source's top byte is dropped.
      target[x] = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
  }
  return image;
}
