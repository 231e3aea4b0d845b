// Writes a 10000 x 10000 page of text in one format, for the large-page
// runs of bench/large-pages/run.py: samples/paragraph.bmp six times on a
// white page (about 500 marks), or a blank page.
//   zerdali-large-page KIND OUT
// KIND: pgm pbm png8 pngrgb g4 tifgrey tifrgb jpg jpgprog jpggrey gif webp
// jp2 bmp24 bmp1 g4blank webpblank
#include <leptonica/allheaders.h>

#include <cstdio>
#include <cstring>
#include <string>

#ifndef ZERDALI_SOURCE_DIR
#error "ZERDALI_SOURCE_DIR: the source tree, for the sample page"
#endif

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: zerdali-large-page KIND OUT\n", stderr);
    return 2;
  }
  const std::string kind = argv[1];
  const char* out = argv[2];
  constexpr int Side = 10000;
  PIX* text = pixRead(ZERDALI_SOURCE_DIR "/samples/paragraph.bmp");
  if (!text) return 1;
  PIX* grey = pixConvertTo8(text, 0);
  PIX* page = pixCreate(Side, Side, 8);
  pixSetAll(page);
  const int w = pixGetWidth(grey), h = pixGetHeight(grey);
  for (int y = 0; y + h < Side; y += h * 8) {
    for (int x = 0; x + w < Side; x += w * 6) pixRasterop(page, x, y, w, h, PIX_SRC, grey, 0, 0);
  }
  PIX* binary = pixThresholdToBinary(page, 128);
  PIX* colour = pixConvertTo32(page);
  PIX* blank = pixCreate(Side, Side, 1);
  int failed = 1;
  if (kind == "pgm") failed = pixWrite(out, page, IFF_PNM);
  else if (kind == "pbm") failed = pixWrite(out, binary, IFF_PNM);
  else if (kind == "png8") failed = pixWrite(out, page, IFF_PNG);
  else if (kind == "pngrgb") failed = pixWrite(out, colour, IFF_PNG);
  else if (kind == "g4") failed = pixWrite(out, binary, IFF_TIFF_G4);
  else if (kind == "tifgrey") failed = pixWrite(out, page, IFF_TIFF_LZW);
  else if (kind == "tifrgb") failed = pixWrite(out, colour, IFF_TIFF_LZW);
  else if (kind == "jpg") failed = pixWriteJpeg(out, colour, 75, 0);
  else if (kind == "jpgprog") failed = pixWriteJpeg(out, colour, 75, 1);
  else if (kind == "jpggrey") failed = pixWriteJpeg(out, page, 75, 0);
  else if (kind == "gif") failed = pixWrite(out, page, IFF_GIF);
  else if (kind == "webp") failed = pixWriteWebP(out, colour, 100, 1);
  else if (kind == "jp2") failed = pixWriteJp2k(out, page, 34, 0, 0, 0);
  else if (kind == "bmp24") failed = pixWrite(out, colour, IFF_BMP);
  else if (kind == "bmp1") failed = pixWrite(out, binary, IFF_BMP);
  else if (kind == "g4blank") failed = pixWrite(out, blank, IFF_TIFF_G4);
  else if (kind == "webpblank") {
    PIX* blankColour = pixConvertTo32(blank);
    failed = pixWriteWebP(out, blankColour, 100, 1);
    pixDestroy(&blankColour);
  }
  pixDestroy(&text);
  pixDestroy(&grey);
  pixDestroy(&page);
  pixDestroy(&binary);
  pixDestroy(&colour);
  pixDestroy(&blank);
  return failed ? 1 : 0;
}
