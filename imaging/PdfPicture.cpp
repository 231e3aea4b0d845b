// The image streams of the searchable PDF. G4 comes from the imaging
// library's own encoder; Flate is plain zlib over the rows, without
// predictors, which a scan's noise gains little from.
#include "imaging/PdfPicture.h"

#include <leptonica/allheaders.h>
#include <zlib.h>

#include <string>

#include "imaging/PixHandle.h"
#include "platform/Exception.h"

namespace {

// Shared by the steps below that turn a library failure into an Exception.
const char* const NoMemory = "cannot encode the page's picture (out of memory)";

// Takes over a Pix the library just handed out and turns its null result into an Exception, so the
// conversions in PdfPictureOf need no checks of their own.
PixHandle Owned(Pix* pix) {
  if (!pix) throw Exception(NoMemory);
  return PixHandle(pix);
}

// Judges by the horizontal resolution alone. A page with none set reads 0 and so becomes 300.
double BelievableDpi(Pix* page) {
  const l_int32 resolution = pixGetXRes(page);
  return resolution >= 20 && resolution <= 10000 ? resolution : UnknownResolutionDpi;
}

// Needs a 32-bit page, one word a pixel. One pixel such as 120, 120, 121 is enough to keep the
// page in colour; alpha is not looked at.
bool AllGrey(Pix* rgb) {
  const l_int32 width = pixGetWidth(rgb), height = pixGetHeight(rgb), wordsPerLine = pixGetWpl(rgb);
  const l_uint32* rows = pixGetData(rgb);
  for (l_int32 y = 0; y < height; ++y) {
    const l_uint32* row = rows + static_cast<std::ptrdiff_t>(y) * wordsPerLine;
    for (l_int32 x = 0; x < width; ++x) {
      l_int32 red = 0, green = 0, blue = 0;
      extractRGBValues(row[x], &red, &green, &blue);
      if (red != green || green != blue) return false;
    }
  }
  return true;
}

// Needs an 8-bit page without a colour map, as the bytes are taken for grey levels. A single 254
// already makes it false, since thresholding would then lose something.
bool OnlyBlackAndWhite(Pix* grey) {
  const l_int32 width = pixGetWidth(grey), height = pixGetHeight(grey), wordsPerLine = pixGetWpl(grey);
  const l_uint32* rows = pixGetData(grey);
  for (l_int32 y = 0; y < height; ++y) {
    const l_uint32* row = rows + static_cast<std::ptrdiff_t>(y) * wordsPerLine;
    for (l_int32 x = 0; x < width; ++x) {
      const l_int32 level = GET_DATA_BYTE(row, x);
      if (level != 0 && level != 255) return false;
    }
  }
  return true;
}

// zlib over the rows packed as PDF wants them: 8-bit grey, or RGB in 3 bytes.
std::string FlateRows(Pix* page, bool colour) {
  const l_int32 width = pixGetWidth(page), height = pixGetHeight(page), wordsPerLine = pixGetWpl(page);
  const l_uint32* rows = pixGetData(page);
  // Zeroed because deflateInit reads the allocator fields, where null selects zlib's own.
  z_stream stream{};
  if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) throw Exception(NoMemory);
  // Holds one row without the padding that rounds a Pix row up to whole 32-bit words: 5 grey
  // pixels take 5 bytes here and 8 in the Pix.
  std::string packed(static_cast<std::size_t>(width) * (colour ? 3 : 1), '\0');
  std::string out;
  char buffer[1 << 16];
  for (l_int32 y = 0; y < height; ++y) {  // one row in, whatever zlib gives out
    const l_uint32* row = rows + static_cast<std::ptrdiff_t>(y) * wordsPerLine;
    for (l_int32 x = 0; x < width; ++x) {
      if (!colour) {
        packed[static_cast<std::size_t>(x)] = static_cast<char>(GET_DATA_BYTE(row, x));
        continue;
      }
      l_int32 red = 0, green = 0, blue = 0;
      extractRGBValues(row[x], &red, &green, &blue);
      packed[3 * static_cast<std::size_t>(x)] = static_cast<char>(red);
      packed[3 * static_cast<std::size_t>(x) + 1] = static_cast<char>(green);
      packed[3 * static_cast<std::size_t>(x) + 2] = static_cast<char>(blue);
    }
    stream.next_in = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    // Z_FINISH comes with the last row only, so all rows form one zlib stream.
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    int status = Z_OK;
    do {  // ends when zlib has taken the row (and, at the end, written everything)
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      status = deflate(&stream, flush);
      // A full buffer may mean more output is waiting, so the loop calls again until some room is
      // left over.
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END && status != Z_STREAM_ERROR));
  }
  deflateEnd(&stream);
  return out;
}

PdfPicture G4Picture(Pix* binary, double dpi) {
  L_COMP_DATA* data = nullptr;
  // The zeros ask for no quality setting and no ASCII85 text, so the data is raw G4 bytes.
  if (pixGenerateCIData(binary, L_G4_ENCODE, 0, 0, &data) != 0 || !data) throw Exception(NoMemory);
  PdfPicture picture;
  picture.Width = pixGetWidth(binary);
  picture.Height = pixGetHeight(binary);
  picture.Dpi = dpi;
  picture.Bits = 1;
  picture.Filter = "CCITTFaxDecode";
  // The encoder writes 1 for black, which a G4 decoder reads by default as
  // white unless told otherwise.
  picture.DecodeParms = "<< /K -1 /Columns " + std::to_string(picture.Width) + " /Rows " +
                        std::to_string(picture.Height) + (data->minisblack ? " /BlackIs1 true" : "") + " >>";
  // Copied by length, as the bytes may hold zeros, and before the destroy below frees them.
  picture.Data.assign(reinterpret_cast<const char*>(data->datacomp), data->nbytescomp);
  l_CIDataDestroy(&data);
  return picture;
}

}  // namespace

// Settles the page's form in steps: colour map removed, alpha blended, odd depths brought to 8
// bits, grey colour reduced, and then G4 or Flate chosen. Each step relies on the ones before it.
PdfPicture PdfPictureOf(Pix* page) {
  const double dpi = BelievableDpi(page);
  // A clone is a second reference to the same pixels. The steps below replace it with new images,
  // so the caller's page is not altered.
  PixHandle plain = Owned(pixClone(page));
  // Comes before the depth tests, since mapped pixels are indexes and not levels; even a 1-bit
  // page may map 0 and 1 to other colours. The old image is let go only once its replacement
  // exists.
  if (pixGetColormap(plain.get())) plain = Owned(pixRemoveColormap(plain.get(), REMOVE_CMAP_BASED_ON_SRC));
  if (pixGetDepth(plain.get()) == 1) return G4Picture(plain.get(), dpi);
  if (pixGetDepth(plain.get()) == 32 && pixGetSpp(plain.get()) == 4) {
    plain = Owned(pixAlphaBlendUniform(plain.get(), 0xffffff00));
  }
  // From here on the depth is 8 or 32, which the pixel loops count on.
  if (pixGetDepth(plain.get()) != 8 && pixGetDepth(plain.get()) != 32) plain = Owned(pixConvertTo8(plain.get(), 0));
  if (pixGetDepth(plain.get()) == 32 && AllGrey(plain.get())) {
    plain = Owned(pixConvertRGBToLuminance(plain.get()));
  }
  const bool colour = pixGetDepth(plain.get()) == 32;
  if (!colour && OnlyBlackAndWhite(plain.get())) {
    // Levels under 128 become 1, black. With only 0 and 255 present, nothing is lost.
    const PixHandle binary = Owned(pixThresholdToBinary(plain.get(), 128));
    return G4Picture(binary.get(), dpi);
  }
  PdfPicture picture;
  picture.Width = pixGetWidth(plain.get());
  picture.Height = pixGetHeight(plain.get());
  picture.Dpi = dpi;
  picture.Colour = colour;
  picture.Filter = "FlateDecode";
  picture.Data = FlateRows(plain.get(), colour);
  return picture;
}

std::string Deflated(std::string_view bytes) {
  // The bound covers the worst case, so the output always fits. compress2 then sets size to the
  // length really written, and the string is cut to it.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw Exception(NoMemory);
  }
  out.resize(size);
  return out;
}

PdfPicture PdfPictureOfJpeg(const std::vector<std::uint8_t>& bytes, Pix* decoded) {
  PdfPicture picture;
  l_int32 width = 0, height = 0, samples = 0, ycck = 0, cmyk = 0;
  // The decoded size must match the header's, or the file's own bytes would not show the page as
  // decoded. A refusal returns the picture still at its defaults, with Filter empty.
  if (readHeaderMemJpeg(bytes.data(), bytes.size(), &width, &height, &samples, &ycck, &cmyk) != 0 || cmyk || ycck ||
      (samples != 1 && samples != 3) || width != pixGetWidth(decoded) || height != pixGetHeight(decoded)) {
    return picture;
  }
  picture.Width = width;
  picture.Height = height;
  picture.Dpi = BelievableDpi(decoded);
  picture.Colour = samples == 3;
  picture.Filter = "DCTDecode";
  picture.Data.assign(bytes.begin(), bytes.end());
  return picture;
}
