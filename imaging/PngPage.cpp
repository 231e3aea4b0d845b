// libpng reports errors by longjmp. Each function that calls it below sets
// its jump point itself and holds nothing with a destructor, so a jump
// never skips C++ clean-up; the C++ side sees a false return.
#include "imaging/PngPage.h"

#include <leptonica/allheaders.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "imaging/BlackAndWhite.h"
#include "imaging/ImageMessages.h"
#include "imaging/PageBands.h"
#include "imaging/PageLimits.h"
#include "platform/Exception.h"

namespace {

// Rows read and converted at a time.
constexpr int BlockRows = 64;

// The layout of a row once the transforms in ReadHeader are applied: one bit a pixel, then one,
// three or four bytes.
enum class PngKind { Bilevel, Grey, Colour, ColourAndAlpha };

// The state shared by the calls of one decode. libpng keeps its address for ReadFromMemory, so it
// must not move while Png is in use. Data is borrowed from the caller.
struct PngRead {
  const std::uint8_t* Data = nullptr;
  std::size_t Size = 0;
  std::size_t At = 0;
  bool RanOut = false;  // the data ended inside something libpng read
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  png_uint_32 Width = 0, Height = 0;
  bool Interlaced = false;
  PngKind Kind = PngKind::Grey;
  std::size_t RowBytes = 0;
};

void ReadFromMemory(png_structp png, png_bytep to, png_size_t count) {
  auto& read = *static_cast<PngRead*>(png_get_io_ptr(png));
  // At never passes Size, so the subtraction cannot wrap, while At + count could. With Size 100
  // and At 90, a request for 16 bytes exceeds the 10 left and is refused.
  if (count > read.Size - read.At) {
    // Set before png_error, which does not return; Failed picks its message by this flag.
    read.RanOut = true;
    png_error(png, "cut short");
  }
  std::memcpy(to, read.Data + read.At, count);
  read.At += count;
}

void Silently(png_structp, png_const_charp) {}
// libpng requires that an error handler does not return. The jump lands at the setjmp made last,
// so that function must still be running.
void ErrorSilently(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The header, and the transforms that give one byte a sample.
bool ReadHeader(PngRead& read) {
  if (setjmp(png_jmpbuf(read.Png))) return false;
  png_set_read_fn(read.Png, &read, ReadFromMemory);
  // libpng's own bounds, wider than the reader's, which the caller applies.
  png_set_user_limits(read.Png, 0x7fffffffu, 0x7fffffffu);
  png_read_info(read.Png, read.Info);
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(read.Png, read.Info, &read.Width, &read.Height, &depth, &colourType, &interlace, nullptr, nullptr);
  read.Interlaced = interlace != PNG_INTERLACE_NONE;
  const bool transparency = png_get_valid(read.Png, read.Info, PNG_INFO_tRNS) != 0;
  // Grey with a tRNS chunk takes the other branch, because its transparent level needs an alpha
  // channel to be laid over white.
  if (colourType == PNG_COLOR_TYPE_GRAY && !transparency) {
    read.Kind = depth == 1 ? PngKind::Bilevel : PngKind::Grey;
    // One-bit rows stay packed for WriteBlock; 2 and 4 bits widen to a byte, and 16 bits are cut
    // down by png_set_strip_16 below.
    if (depth > 1) png_set_expand_gray_1_2_4_to_8(read.Png);
  } else {
    png_set_expand(read.Png);  // palette to RGB, low depths to 8 bits, tRNS to alpha
    png_set_gray_to_rgb(read.Png);
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
    read.Kind = alpha ? PngKind::ColourAndAlpha : PngKind::Colour;
  }
  png_set_strip_16(read.Png);
  // Must follow all the transforms: only then does png_get_rowbytes give the size of the rows as
  // delivered. An 8-bit palette row of 10 pixels with tRNS takes 40 bytes, not 10.
  png_read_update_info(read.Png, read.Info);
  read.RowBytes = png_get_rowbytes(read.Png, read.Info);
  return true;
}

// libpng delivers rows strictly in order, so successive calls must go down the page without gaps.
// rows needs room for count * RowBytes bytes.
bool ReadRows(PngRead& read, std::uint8_t* rows, int count) {
  // The jump point of ReadHeader died when that function returned, so each call sets a new one.
  if (setjmp(png_jmpbuf(read.Png))) return false;
  for (int r = 0; r < count; ++r) png_read_row(read.Png, rows + static_cast<std::size_t>(r) * read.RowBytes, nullptr);
  return true;
}

struct PngReadCloser {
  PngRead& Read;
  ~PngReadCloser() { png_destroy_read_struct(&Read.Png, &Read.Info, nullptr); }
};

[[noreturn]] void Failed(const PngRead& read) {
  throw Exception(read.RanOut ? TruncatedImageMessage(ImageFormat::Png) : InvalidImageMessage(ImageFormat::Png));
}

PixHandle Created(int width, int height, int depth) {
  PixHandle pix(pixCreate(width, height, depth));
  if (!pix) throw Exception("out of memory");
  return pix;
}

// The page's depth must match the arguments: 1 bit for Bilevel, 32 for colour with keepColour,
// otherwise 8. top is the page row of the block's first row.
void WriteBlock(const PngRead& read, const std::uint8_t* rows, int top, int count, Pix* page, bool keepColour) {
  const int width = static_cast<int>(read.Width);
  const int wpl = pixGetWpl(page);
  if (read.Kind == PngKind::Bilevel || read.Kind == PngKind::Grey) {
    for (int r = 0; r < count; ++r) {
      const std::uint8_t* row = rows + static_cast<std::size_t>(r) * read.RowBytes;
      l_uint32* line = pixGetData(page) + static_cast<std::size_t>(top + r) * static_cast<std::size_t>(wpl);
      if (read.Kind == PngKind::Bilevel) {
        // 0 is black in the file, 1 is ink on the page; bits past the width stay clear.
        const int whole = width / 8;
        // The file byte 0xF0, four white then four black pixels, becomes 0x0F. SET_DATA_BYTE is
        // needed because Leptonica orders pixels from the high end of each 32-bit word, which is
        // not memory order on a little-endian machine.
        for (int i = 0; i < whole; ++i) SET_DATA_BYTE(line, i, ~row[i] & 0xffu);
        // The remaining pixels go one at a time: at width 13 one byte is written whole and pixels
        // 8 to 12 are tested here.
        for (int x = whole * 8; x < width; ++x) {
          if (!((row[x / 8] >> (7 - x % 8)) & 1u)) SET_DATA_BIT(line, x);
        }
      } else {
        for (int x = 0; x < width; ++x) SET_DATA_BYTE(line, x, row[x]);
      }
    }
    return;
  }
  // Colour through the imaging library's own luminance (and alpha over
  // white) a block at a time: the grey levels its whole-page conversion gives.
  const bool alpha = read.Kind == PngKind::ColourAndAlpha;
  const PixHandle block = Created(width, count, 32);
  // pixCreate marks a 32-bit image as three samples; four tells the library that the low byte
  // holds alpha.
  if (alpha) pixSetSpp(block.get(), 4);
  const int blockWpl = pixGetWpl(block.get());
  for (int r = 0; r < count; ++r) {
    const std::uint8_t* row = rows + static_cast<std::size_t>(r) * read.RowBytes;
    l_uint32* line = pixGetData(block.get()) + static_cast<std::size_t>(r) * static_cast<std::size_t>(blockWpl);
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * (alpha ? 4 : 3);
      line[x] = l_uint32{pixel[0]} << 24 | l_uint32{pixel[1]} << 16 | l_uint32{pixel[2]} << 8 | (alpha ? pixel[3] : 255u);
    }
  }
  const PixHandle opaque = WithoutTransparency(block.get());
  if (keepColour) {
    for (int r = 0; r < count; ++r) {
      // At 32 bits a pixel is one word, so width is also the number of words to copy.
      std::copy_n(pixGetData(opaque.get()) + static_cast<std::size_t>(r) * static_cast<std::size_t>(pixGetWpl(opaque.get())),
                  width, pixGetData(page) + static_cast<std::size_t>(top + r) * static_cast<std::size_t>(wpl));
    }
    return;
  }
  const PixHandle grey(pixConvertTo8(opaque.get(), 0));
  if (!grey) throw Exception("out of memory");
  const int greyWpl = pixGetWpl(grey.get());
  for (int r = 0; r < count; ++r) {
    // grey and page are both 8-bit and equally wide, so the page's words per line fits both.
    std::copy_n(pixGetData(grey.get()) + static_cast<std::size_t>(r) * static_cast<std::size_t>(greyWpl), wpl,
                pixGetData(page) + static_cast<std::size_t>(top + r) * static_cast<std::size_t>(wpl));
  }
}

}  // namespace

PixHandle DecodePngPage(const std::uint8_t* data, std::size_t size, bool fit, bool keepColour) {
  // The size first, from IHDR, which must come right after the signature:
  // a file that claims too much is refused before libpng reads on.
  constexpr std::size_t IhdrEnd = 8 + 8 + 8;
  if (size >= IhdrEnd && std::memcmp(data + 12, "IHDR", 4) == 0) {
    const auto big32 = [&](std::size_t at) {
      return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 | std::uint32_t{data[at + 2]} << 8 | data[at + 3];
    };
    const std::uint32_t declaredWidth = big32(16), declaredHeight = big32(20);
    // Clamped so that a side such as 0xFFFFFFFF is judged and reported as 2147483647 instead of
    // turning negative.
    const auto shown = [](std::uint32_t side) { return static_cast<int>(std::min<std::uint32_t>(side, INT32_MAX)); };
    if (declaredWidth > 0 && declaredHeight > 0 && !PageWithinLimit(shown(declaredWidth), shown(declaredHeight), fit)) {
      throw Exception(PageOverLimitMessage(shown(declaredWidth), shown(declaredHeight), fit));
    }
  }
  PngRead read;
  read.Data = data;
  read.Size = size;
  read.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorSilently, Silently);
  if (!read.Png) throw Exception("out of memory");
  read.Info = png_create_info_struct(read.Png);
  // Declared before Info is tested, so that Png is freed on that throw as on every later exit.
  const PngReadCloser closer{read};
  if (!read.Info) throw Exception("out of memory");
  if (!ReadHeader(read)) Failed(read);
  if (read.Width == 0 || read.Height == 0 || read.Width > INT32_MAX || read.Height > INT32_MAX) Failed(read);
  const int width = static_cast<int>(read.Width), height = static_cast<int>(read.Height);
  // Judged again on libpng's own values, since the early check is skipped when IHDR is not found
  // at byte 12.
  if (!PageWithinLimit(width, height, fit)) throw Exception(PageOverLimitMessage(width, height, fit));
  if (read.Interlaced) return {};
  const bool colour = read.Kind == PngKind::Colour || read.Kind == PngKind::ColourAndAlpha;
  // Grey files ignore the request and keep their 1-bit or 8-bit page.
  keepColour = keepColour && colour;
  PixHandle page = Created(width, height, read.Kind == PngKind::Bilevel ? 1 : keepColour ? 32 : 8);
  std::vector<std::uint8_t> rows(read.RowBytes * BlockRows);
  for (int top = 0; top < height; top += BlockRows) {
    // A page 150 rows high is read as 64, 64 and 22 rows.
    const int count = std::min(BlockRows, height - top);
    if (!ReadRows(read, rows.data(), count)) Failed(read);
    WriteBlock(read, rows.data(), top, count, page.get(), keepColour);
  }
  return page;
}
