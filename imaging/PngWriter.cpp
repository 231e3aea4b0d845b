// libpng reports errors by longjmp: WriteImage sets its jump point and
// holds nothing with a destructor, so a jump skips no C++ clean-up; the
// caller owns every buffer.
#include "imaging/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <cstddef>
#include <stdexcept>
#include <unordered_map>

namespace {

// A palette entry is stored in one byte, so 256 is also the most that Index can number.
constexpr std::size_t MostPaletteColours = 256;

// Everything one encoding needs, built before WriteImage starts. Palette and Index are filled and
// cleared together: Index gives a colour's position in Palette. Pixels is borrowed from the caller
// of EncodePng.
struct PngWrite {
  int Width = 0;
  int Height = 0;
  const std::vector<std::uint32_t>* Pixels = nullptr;
  std::vector<png_color> Palette;                        // empty: RGB
  std::unordered_map<std::uint32_t, std::uint8_t> Index;  // colour -> palette entry
  std::vector<png_byte> Row;
  std::string Out;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
};

// No exception may pass through libpng: a failed append is its error.
void AppendToMemory(png_structp png, png_bytep data, png_size_t count) {
  auto& write = *static_cast<PngWrite*>(png_get_io_ptr(png));
  // The flag lets png_error be called after the catch block has ended; its longjmp would otherwise
  // leave a handler with the exception still alive.
  bool appended = true;
  try {
    write.Out.append(reinterpret_cast<const char*>(data), count);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void NoFlush(png_structp) {}
void Silently(png_structp, png_const_charp) {}
void ErrorSilently(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Red is the low byte: 0x00332211 gives red 0x11, green 0x22, blue 0x33.
png_color ToColour(std::uint32_t pixel) {
  return {static_cast<png_byte>(pixel & 0xFFu), static_cast<png_byte>((pixel >> 8) & 0xFFu),
          static_cast<png_byte>((pixel >> 16) & 0xFFu)};
}

// The palette of the picture's colours, or none when it has more than 256.
// Pages are mostly runs of one colour, so the last colour is kept at hand.
void ChoosePalette(PngWrite& write) {
  std::uint32_t last = 0xFFFFFFFFu;  // no pixel: the top byte is always dropped
  for (const std::uint32_t raw : *write.Pixels) {
    const std::uint32_t pixel = raw & 0x00FFFFFFu;
    if (pixel == last) continue;
    last = pixel;
    if (write.Index.count(pixel) > 0) continue;
    // Reached only for a colour not yet indexed, so exactly 256 colours keep the palette and the
    // 257th gives it up. Both containers are emptied because an empty Palette is what selects RGB
    // later.
    if (write.Palette.size() == MostPaletteColours) {
      write.Palette.clear();
      write.Index.clear();
      return;
    }
    // The size before push_back is the new entry's position: 0 for the first colour, 255 for the
    // last that fits.
    write.Index.emplace(pixel, static_cast<std::uint8_t>(write.Palette.size()));
    write.Palette.push_back(ToColour(pixel));
  }
}

void FillRow(PngWrite& write, int y) {
  const std::uint32_t* row = write.Pixels->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(write.Width);
  const bool palette = !write.Palette.empty();
  for (int x = 0; x < write.Width; ++x) {
    const std::uint32_t pixel = row[x] & 0x00FFFFFFu;
    if (palette) {
      // find always succeeds: ChoosePalette has indexed every pixel under the same mask.
      write.Row[static_cast<std::size_t>(x)] = write.Index.find(pixel)->second;
    } else {
      const png_color colour = ToColour(pixel);
      write.Row[3 * static_cast<std::size_t>(x)] = colour.red;
      write.Row[3 * static_cast<std::size_t>(x) + 1] = colour.green;
      write.Row[3 * static_cast<std::size_t>(x) + 2] = colour.blue;
    }
  }
}

bool WriteImage(PngWrite& write) {
  if (setjmp(png_jmpbuf(write.Png))) return false;
  png_set_write_fn(write.Png, &write, AppendToMemory, NoFlush);
  const bool palette = !write.Palette.empty();
  png_set_IHDR(write.Png, write.Info, static_cast<png_uint_32>(write.Width), static_cast<png_uint_32>(write.Height), 8,
               palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette has to be set before png_write_info, which writes the chunks that precede the
  // image data.
  if (palette) png_set_PLTE(write.Png, write.Info, write.Palette.data(), static_cast<int>(write.Palette.size()));
  png_write_info(write.Png, write.Info);
  for (int y = 0; y < write.Height; ++y) {
    FillRow(write, y);
    png_write_row(write.Png, write.Row.data());
  }
  png_write_end(write.Png, write.Info);
  return true;
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<std::uint32_t>& pixels) {
  // The signs are tested first, so a negative side never reaches the casts to size_t.
  if (width < 1 || height < 1 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("EncodePng: the pixels are not width x height");
  }
  PngWrite write;
  write.Width = width;
  write.Height = height;
  write.Pixels = &pixels;
  // The palette comes first because it decides the bytes a pixel takes in Row. Both steps allocate
  // before any libpng structure exists, so an exception from them leaves none to destroy.
  ChoosePalette(write);
  write.Row.resize(static_cast<std::size_t>(width) * (write.Palette.empty() ? 3 : 1));
  write.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorSilently, Silently);
  if (write.Png != nullptr) write.Info = png_create_info_struct(write.Png);
  // Info stays null when either structure could not be made, so one test covers both.
  const bool written = write.Info != nullptr && WriteImage(write);
  // Done on success and failure alike, ahead of the throw.
  png_destroy_write_struct(&write.Png, &write.Info);
  if (!written) throw std::runtime_error("cannot make the PNG picture (out of memory)");
  // Out is a member, not a local variable, so without std::move the whole file would be copied.
  return std::move(write.Out);
}
