// TIFF through libtiff directly rather than the imaging library's whole-page
// reader: that one opens the bytes again and walks the directory chain from
// the first page for every page, cannot read tiles, and hands back a page
// of four bytes a pixel for any colour or grey file. Here the handle stays
// open, and each block of rows (a strip's rows, 64 at a time, or a tile) is
// turned into the page's own 1-bit or 8-bit form as it comes.
#include "imaging/TiffPages.h"

#include <leptonica/allheaders.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/BlackAndWhite.h"
#include "imaging/ImageMessages.h"
#include "imaging/PageLimits.h"
#include "platform/Exception.h"

struct TiffPages::Source {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t At = 0;
};

namespace {

using Source = TiffPages::Source;

// Rows decoded and converted at a time on a striped page.
constexpr int BlockRows = 64;
// A tile larger than this once decoded is not believed (real tiles are a
// few hundred pixels a side).
constexpr std::uint64_t MaxTileBytes = std::uint64_t{64} << 20;
// More samples a pixel than any page of text carries (grey or colour, an
// alpha and a spare).
constexpr int MaxSamples = 5;

[[noreturn]] void Invalid() { throw Exception(InvalidImageMessage(ImageFormat::Tiff)); }
[[noreturn]] void Unsupported(const std::string& feature) {
  throw Exception(UnsupportedImageMessage(ImageFormat::Tiff, feature));
}

tmsize_t ReadBytes(thandle_t handle, void* to, tmsize_t count) {
  auto& source = *static_cast<Source*>(handle);
  if (count <= 0 || source.At >= source.Size) return 0;
  const std::size_t n = std::min(static_cast<std::size_t>(count), source.Size - source.At);
  std::memcpy(to, source.Data + source.At, n);
  source.At += n;
  return static_cast<tmsize_t>(n);
}
tmsize_t WriteNothing(thandle_t, void*, tmsize_t) { return 0; }
toff_t Seek(thandle_t handle, toff_t offset, int whence) {
  auto& source = *static_cast<Source*>(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = source.At;
  if (whence == SEEK_END) base = source.Size;
  const std::uint64_t to = base + offset;
  if (to < base) return static_cast<toff_t>(-1);
  // Past the end is allowed, as on a file; reads there give nothing.
  source.At = static_cast<std::size_t>(std::min<std::uint64_t>(to, SIZE_MAX));
  return to;
}
int CloseNothing(thandle_t) { return 0; }
toff_t SizeOf(thandle_t handle) { return static_cast<Source*>(handle)->Size; }
// The bytes are already in memory: "mapping" them lets libtiff decode from
// them without copying each strip first.
int Map(thandle_t handle, void** base, toff_t* size) {
  auto& source = *static_cast<Source*>(handle);
  *base = const_cast<std::uint8_t*>(source.Data);
  *size = source.Size;
  return 1;
}
void Unmap(thandle_t, void*, toff_t) {}

void QuietTiff() {
  // libtiff's own complaints would be a second line about the same file.
  static const bool quiet = [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return true;
  }();
  (void)quiet;
}

PixHandle Created(int width, int height, int depth) {
  PixHandle pix(pixCreate(width, height, depth));
  if (!pix) throw Exception("out of memory");
  return pix;
}

// How one page's samples are laid out and what the page becomes.
struct PageLayout {
  int Width = 0, Height = 0;
  int Bits = 0, Samples = 0;
  std::uint16_t Photometric = PHOTOMETRIC_MINISBLACK;
  bool Alpha = false;
  const std::uint16_t* Map[3] = {nullptr, nullptr, nullptr};  // palette, 16 bits a channel
  enum class Kind { Bilevel, Grey, Colour } Out = Kind::Grey;
};

// Sample i of a row of packed samples, as an unsigned value of Bits bits.
unsigned SampleAt(const std::uint8_t* row, std::size_t i, int bits) {
  switch (bits) {
    case 8: return row[i];
    case 16: {
      std::uint16_t value;
      std::memcpy(&value, row + 2 * i, 2);  // libtiff swapped it to our order
      return value;
    }
    default: {
      const std::size_t bit = i * static_cast<std::size_t>(bits);
      return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1u);
    }
  }
}

// An unsigned sample of bits bits scaled to 0..255 as the imaging library
// widens grey levels (v * 255 / max for 1, 2 and 4 bits; the high byte of 16).
unsigned Widened(unsigned value, int bits) {
  switch (bits) {
    case 1: return value ? 255u : 0u;
    case 2: return value * 85u;
    case 4: return value * 17u;
    case 16: return value >> 8;
    default: return value;
  }
}

PageLayout ReadLayout(tiff* handle, bool fit) {
  PageLayout page;
  std::uint32_t width = 0, height = 0;
  if (!TIFFGetField(handle, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(handle, TIFFTAG_IMAGELENGTH, &height) ||
      width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) {
    Invalid();
  }
  page.Width = static_cast<int>(width);
  page.Height = static_cast<int>(height);
  if (!PageWithinLimit(page.Width, page.Height, fit)) throw Exception(PageOverLimitMessage(page.Width, page.Height, fit));
  std::uint16_t bits = 0, samples = 0, planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(handle, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(handle, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(handle, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(handle, TIFFTAG_COMPRESSION, &compression);
  if (!TIFFGetField(handle, TIFFTAG_PHOTOMETRIC, &page.Photometric)) {
    page.Photometric = samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  }
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) Unsupported(std::to_string(bits) + "-bit samples");
  if (samples < 1 || samples > MaxSamples) Unsupported(std::to_string(samples) + " samples a pixel");
  if (planar != PLANARCONFIG_CONTIG && samples > 1) Unsupported("separate colour planes");
  if (page.Photometric == PHOTOMETRIC_YCBCR) {
    // JPEG-compressed pages are turned to RGB by the codec; others would
    // need their subsampled blocks taken apart.
    if (compression != COMPRESSION_JPEG) Unsupported("YCbCr colours");
    TIFFSetField(handle, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    page.Photometric = PHOTOMETRIC_RGB;
  }
  page.Bits = bits;
  page.Samples = samples;
  std::uint16_t extras = 0;
  std::uint16_t* extraKinds = nullptr;
  TIFFGetFieldDefaulted(handle, TIFFTAG_EXTRASAMPLES, &extras, &extraKinds);
  switch (page.Photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
      page.Alpha = samples >= 2;
      page.Out = samples == 1 ? (bits == 1 ? PageLayout::Kind::Bilevel : PageLayout::Kind::Grey) : PageLayout::Kind::Colour;
      break;
    case PHOTOMETRIC_RGB:
      if (samples < 3) Invalid();
      page.Alpha = samples >= 4;
      page.Out = PageLayout::Kind::Colour;
      break;
    case PHOTOMETRIC_PALETTE:
      if (bits > 8) Invalid();
      if (!TIFFGetField(handle, TIFFTAG_COLORMAP, &page.Map[0], &page.Map[1], &page.Map[2])) Invalid();
      page.Alpha = samples >= 2;
      page.Out = PageLayout::Kind::Colour;
      break;
    case PHOTOMETRIC_SEPARATED: Unsupported("CMYK colours");
    default: Unsupported("photometric interpretation " + std::to_string(page.Photometric));
  }
  return page;
}

// Every strip or tile lies inside the file: a file cut short says so
// before anything is decoded.
void RefuseTruncated(tiff* handle, std::uint64_t fileSize) {
  const std::uint32_t count = TIFFIsTiled(handle) ? TIFFNumberOfTiles(handle) : TIFFNumberOfStrips(handle);
  for (std::uint32_t strile = 0; strile < count; ++strile) {
    int failed = 0;
    const std::uint64_t offset = TIFFGetStrileOffsetWithErr(handle, strile, &failed);
    const std::uint64_t bytes = TIFFGetStrileByteCountWithErr(handle, strile, &failed);
    if (failed) Invalid();
    if (offset > fileSize || bytes > fileSize - offset) {
      throw Exception(TruncatedImageMessage(ImageFormat::Tiff));
    }
  }
}

// Writes a block of decoded rows into the page. rows: height rows of
// width pixels from column x0, row y0, each rowBytes apart.
class BlockWriter {
 public:
  BlockWriter(const PageLayout& layout, Pix* page) : layout_(layout), page_(page) {}

  void Write(const std::uint8_t* rows, std::size_t rowBytes, int x0, int y0, int width, int height) {
    if (layout_.Out == PageLayout::Kind::Colour) {
      WriteColour(rows, rowBytes, x0, y0, width, height);
      return;
    }
    const int wpl = pixGetWpl(page_);
    for (int r = 0; r < height; ++r) {
      const std::uint8_t* row = rows + static_cast<std::size_t>(r) * rowBytes;
      l_uint32* line = pixGetData(page_) + static_cast<std::size_t>(y0 + r) * static_cast<std::size_t>(wpl);
      if (layout_.Out == PageLayout::Kind::Bilevel) {
        WriteBilevelRow(row, line, x0, width);
      } else if (layout_.Bits == 8) {  // the common grey scan, a byte a pixel
        const unsigned flip = layout_.Photometric == PHOTOMETRIC_MINISWHITE ? 255u : 0u;
        for (int x = 0; x < width; ++x) SET_DATA_BYTE(line, x0 + x, row[x] ^ flip);
      } else {
        const bool invert = layout_.Photometric == PHOTOMETRIC_MINISWHITE;
        for (int x = 0; x < width; ++x) {
          const unsigned level = Widened(SampleAt(row, static_cast<std::size_t>(x), layout_.Bits), layout_.Bits);
          SET_DATA_BYTE(line, x0 + x, invert ? 255u - level : level);
        }
      }
    }
  }

 private:
  // 1 is ink on the page; in the file it is ink only where white is zero.
  void WriteBilevelRow(const std::uint8_t* row, l_uint32* line, int x0, int width) {
    const bool invert = layout_.Photometric == PHOTOMETRIC_MINISBLACK;
    if (x0 % 8 == 0) {
      const int whole = width / 8;
      for (int i = 0; i < whole; ++i) SET_DATA_BYTE(line, x0 / 8 + i, invert ? ~row[i] & 0xffu : row[i]);
      for (int x = whole * 8; x < width; ++x) {
        const bool ink = ((row[x / 8] >> (7 - x % 8)) & 1u) != invert;
        if (ink) SET_DATA_BIT(line, x0 + x); else CLEAR_DATA_BIT(line, x0 + x);
      }
      return;
    }
    for (int x = 0; x < width; ++x) {
      const bool ink = ((row[x / 8] >> (7 - x % 8)) & 1u) != invert;
      if (ink) SET_DATA_BIT(line, x0 + x); else CLEAR_DATA_BIT(line, x0 + x);
    }
  }

  // Colour goes through the imaging library's own luminance (and alpha
  // over white) one block at a time, so a page's grey levels are those its
  // whole-page conversion would give, without the whole page in colour.
  void WriteColour(const std::uint8_t* rows, std::size_t rowBytes, int x0, int y0, int width, int height) {
    PixHandle block = Created(width, height, 32);
    if (layout_.Alpha) pixSetSpp(block.get(), 4);
    const int wpl = pixGetWpl(block.get());
    for (int r = 0; r < height; ++r) {
      const std::uint8_t* row = rows + static_cast<std::size_t>(r) * rowBytes;
      l_uint32* line = pixGetData(block.get()) + static_cast<std::size_t>(r) * static_cast<std::size_t>(wpl);
      for (int x = 0; x < width; ++x) line[x] = Rgba(row, static_cast<std::size_t>(x));
    }
    const PixHandle opaque = WithoutTransparency(block.get());
    if (pixGetDepth(page_) == 32) {  // the colours kept
      const int opaqueWpl = pixGetWpl(opaque.get()), pageWpl = pixGetWpl(page_);
      for (int r = 0; r < height; ++r) {
        std::copy_n(pixGetData(opaque.get()) + static_cast<std::size_t>(r) * static_cast<std::size_t>(opaqueWpl), width,
                    pixGetData(page_) + static_cast<std::size_t>(y0 + r) * static_cast<std::size_t>(pageWpl) + x0);
      }
      return;
    }
    PixHandle grey(pixConvertTo8(opaque.get(), 0));
    if (!grey) throw Exception("out of memory");
    const int greyWpl = pixGetWpl(grey.get()), pageWpl = pixGetWpl(page_);
    for (int r = 0; r < height; ++r) {
      const l_uint32* from = pixGetData(grey.get()) + static_cast<std::size_t>(r) * static_cast<std::size_t>(greyWpl);
      l_uint32* to = pixGetData(page_) + static_cast<std::size_t>(y0 + r) * static_cast<std::size_t>(pageWpl);
      for (int x = 0; x < width; ++x) SET_DATA_BYTE(to, x0 + x, GET_DATA_BYTE(from, x));
    }
  }

  // 0xRRGGBBAA of pixel x of a row of colour, palette or grey-and-alpha samples.
  l_uint32 Rgba(const std::uint8_t* row, std::size_t x) const {
    const std::size_t first = x * static_cast<std::size_t>(layout_.Samples);
    const int bits = layout_.Bits;
    unsigned red, green, blue;
    std::size_t next = first + 1;
    if (layout_.Photometric == PHOTOMETRIC_RGB) {
      red = Widened(SampleAt(row, first, bits), bits);
      green = Widened(SampleAt(row, first + 1, bits), bits);
      blue = Widened(SampleAt(row, first + 2, bits), bits);
      next = first + 3;
    } else if (layout_.Photometric == PHOTOMETRIC_PALETTE) {
      const unsigned index = SampleAt(row, first, bits);
      red = layout_.Map[0][index] >> 8;
      green = layout_.Map[1][index] >> 8;
      blue = layout_.Map[2][index] >> 8;
    } else {
      unsigned level = Widened(SampleAt(row, first, bits), bits);
      if (layout_.Photometric == PHOTOMETRIC_MINISWHITE) level = 255u - level;
      red = green = blue = level;
    }
    const unsigned alpha = layout_.Alpha ? Widened(SampleAt(row, next, bits), bits) : 255u;
    return red << 24 | green << 16 | blue << 8 | alpha;
  }

  const PageLayout& layout_;
  Pix* page_;
};

void DecodeStrips(tiff* handle, const PageLayout& layout, BlockWriter& writer) {
  const tmsize_t lineBytes = TIFFScanlineSize(handle);
  const auto needed = (static_cast<std::uint64_t>(layout.Width) * layout.Samples * layout.Bits + 7) / 8;
  if (lineBytes <= 0 || static_cast<std::uint64_t>(lineBytes) < needed) Invalid();
  const auto stride = static_cast<std::size_t>(lineBytes);
  std::vector<std::uint8_t> block(stride * BlockRows);
  for (int y0 = 0; y0 < layout.Height; y0 += BlockRows) {
    const int rows = std::min(BlockRows, layout.Height - y0);
    for (int r = 0; r < rows; ++r) {
      if (TIFFReadScanline(handle, block.data() + static_cast<std::size_t>(r) * stride,
                           static_cast<std::uint32_t>(y0 + r), 0) < 0) {
        Invalid();
      }
    }
    writer.Write(block.data(), stride, 0, y0, layout.Width, rows);
  }
}

void DecodeTiles(tiff* handle, const PageLayout& layout, BlockWriter& writer) {
  std::uint32_t tileWidth = 0, tileHeight = 0;
  if (!TIFFGetField(handle, TIFFTAG_TILEWIDTH, &tileWidth) || !TIFFGetField(handle, TIFFTAG_TILELENGTH, &tileHeight) ||
      tileWidth == 0 || tileHeight == 0) {
    Invalid();
  }
  const tmsize_t tileBytes = TIFFTileSize(handle);
  const tmsize_t rowBytes = TIFFTileRowSize(handle);
  if (tileBytes <= 0 || rowBytes <= 0 || static_cast<std::uint64_t>(tileBytes) > MaxTileBytes) Invalid();
  std::vector<std::uint8_t> tile(static_cast<std::size_t>(tileBytes));
  for (std::uint32_t y0 = 0; y0 < static_cast<std::uint32_t>(layout.Height); y0 += tileHeight) {
    for (std::uint32_t x0 = 0; x0 < static_cast<std::uint32_t>(layout.Width); x0 += tileWidth) {
      if (TIFFReadTile(handle, tile.data(), x0, y0, 0, 0) < 0) Invalid();
      // Tiles at the right and bottom edges hang over the page.
      const auto width = static_cast<int>(std::min<std::uint32_t>(tileWidth, static_cast<std::uint32_t>(layout.Width) - x0));
      const auto height =
          static_cast<int>(std::min<std::uint32_t>(tileHeight, static_cast<std::uint32_t>(layout.Height) - y0));
      writer.Write(tile.data(), static_cast<std::size_t>(rowBytes), static_cast<int>(x0), static_cast<int>(y0), width,
                   height);
    }
  }
}

}  // namespace

TiffPages::TiffPages(const std::uint8_t* data, std::size_t size) : source_(new Source{data, size}) {
  QuietTiff();
  tiff_ = TIFFClientOpen("page", "r", source_.get(), ReadBytes, WriteNothing, Seek, CloseNothing, SizeOf, Map, Unmap);
  if (tiff_) return;
  // A first directory past the end: the file was cut before it.
  if (size >= 8 && data[0] == 'I' && data[2] == 42) {
    const std::uint32_t first = data[4] | data[5] << 8 | data[6] << 16 | std::uint32_t{data[7]} << 24;
    if (first >= size) throw Exception(TruncatedImageMessage(ImageFormat::Tiff));
  } else if (size >= 8 && data[0] == 'M' && data[3] == 42) {
    const std::uint32_t first = std::uint32_t{data[4]} << 24 | data[5] << 16 | data[6] << 8 | data[7];
    if (first >= size) throw Exception(TruncatedImageMessage(ImageFormat::Tiff));
  }
  Invalid();
}

TiffPages::~TiffPages() {
  if (tiff_) TIFFClose(tiff_);
}

int TiffPages::PageCount(int limit) {
  // libtiff walks the chain of directory offsets (loops refused) without
  // reading the directories themselves.
  if (directories_ == 0) directories_ = TIFFNumberOfDirectories(tiff_);
  if (directories_ == 0) Invalid();
  return static_cast<int>(std::min<std::uint64_t>(directories_, static_cast<std::uint64_t>(limit) + 1));
}

PixHandle TiffPages::DecodePage(int index, bool fit, bool keepColour) {
  if (index == directory_ + 1) {
    if (!TIFFReadDirectory(tiff_)) Invalid();
  } else if (index != directory_ && !TIFFSetDirectory(tiff_, static_cast<tdir_t>(index))) {
    Invalid();
  }
  directory_ = index;
  const PageLayout layout = ReadLayout(tiff_, fit);
  RefuseTruncated(tiff_, source_->Size);
  const int depth = layout.Out == PageLayout::Kind::Bilevel ? 1 : keepColour && layout.Out == PageLayout::Kind::Colour ? 32 : 8;
  PixHandle page = Created(layout.Width, layout.Height, depth);
  BlockWriter writer(layout, page.get());
  if (TIFFIsTiled(tiff_)) {
    DecodeTiles(tiff_, layout, writer);
  } else {
    DecodeStrips(tiff_, layout, writer);
  }
  return page;
}
