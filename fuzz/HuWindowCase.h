// A bitmap and a scan window built from arbitrary bytes, and the check that
// ComputeWindowInvariants stores what ComputeWindowInvariantsExtended
// stores: the same bits in every slot, or the same error and no slot
// written. Shared by hu_fuzzer and the replay of its seed corpus in ctest.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "recognition/HuMoments.h"

// Reads the input front to back; past its end every read is 0, so any
// input, the empty one included, makes a case.
class HuCaseBytes {
 public:
  HuCaseBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint32_t Byte() { return position_ < size_ ? data_[position_++] : 0u; }
  std::uint32_t Word() { return Byte() | Byte() << 8; }
  std::uint32_t Long() { return Word() | Word() << 16; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

struct HuWindowCase {
  TBitmap Image;
  ScanWindow Window{0, 0, 0, 0};
};

// Ink colours: black, two near-whites and a colour, all foreground, plus
// values around white that a sloppy compare would confuse with it.
inline constexpr std::array<std::uint32_t, 6> HuCaseInks = {0x00000000u, 0x00FEFEFEu, 0x00FFFFFEu,
                                                             0x000000FFu, 0x01FFFFFFu, 0xFFFFFFFFu};

// Layout of the bytes: size class, width, height, ink mode, its parameters,
// then the window. Large images (up to 2000 x 2000) come from one size
// class only, so most inputs stay small and fast.
inline HuWindowCase MakeHuWindowCase(const std::uint8_t* data, std::size_t size) {
  HuCaseBytes in(data, size);
  HuWindowCase c;
  const std::uint32_t sizeClass = in.Byte() % 32;
  const int side = sizeClass == 31 ? 2000 : sizeClass == 30 ? 300 : 80;
  const int width = static_cast<int>(in.Word() % (side + 1));
  const int height = static_cast<int>(in.Word() % (side + 1));
  c.Image.SetSize(width, height);

  const std::uint32_t mode = in.Byte() % 3;
  const std::uint32_t ink = HuCaseInks[in.Byte() % HuCaseInks.size()];
  if (mode == 0) {  // noise of a chosen density from a xorshift stream
    const std::uint32_t density = in.Byte();
    std::uint32_t state = in.Long() | 1u;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        if ((state & 0xFFu) < density) c.Image.SetPixel(x, y, ink);
      }
    }
  } else if (mode == 1) {  // up to 8 filled rectangles
    const std::uint32_t count = in.Byte() % 9;
    for (std::uint32_t r = 0; r < count; ++r) {
      const int left = static_cast<int>(in.Word() % (static_cast<std::uint32_t>(width) + 1));
      const int top = static_cast<int>(in.Word() % (static_cast<std::uint32_t>(height) + 1));
      const int right = std::min(width, left + static_cast<int>(in.Word() % 2048));
      const int bottom = std::min(height, top + static_cast<int>(in.Word() % 2048));
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) c.Image.SetPixel(x, y, ink);
    }
  } else {  // the following bytes as a tiled bit pattern, 64 columns wide
    std::array<std::uint64_t, 16> tile{};
    for (std::uint64_t& row : tile) row = static_cast<std::uint64_t>(in.Long()) << 32 | in.Long();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (tile[static_cast<std::size_t>(y) % tile.size()] >> (x % 64) & 1u) c.Image.SetPixel(x, y, ink);
  }

  // The window: near the bitmap (partly or wholly outside it as well), or
  // far out where the coordinates alone are large; empty, narrow or wider
  // than the fast sums take.
  const std::uint32_t placement = in.Byte() % 4;
  const int spreadX = width + 200, spreadY = height + 200;
  int left = static_cast<int>(in.Word() % static_cast<std::uint32_t>(spreadX)) - 100;
  int top = static_cast<int>(in.Word() % static_cast<std::uint32_t>(spreadY)) - 100;
  if (placement == 3) {
    left = static_cast<int>(in.Long() % (1u << 22)) - (1 << 21);
    top = static_cast<int>(in.Long() % (1u << 22)) - (1 << 21);
  }
  const std::uint32_t extent = in.Byte() % 4;
  const std::uint32_t limit = extent == 3 ? 2100 : extent == 2 ? 300 : 70;
  int w = static_cast<int>(in.Word() % limit) - (extent == 0 ? 1 : 0);  // -1 and 0 give empty windows
  int h = static_cast<int>(in.Word() % limit) - (extent == 0 ? 1 : 0);
  if (static_cast<long long>(w) * h > 400000) h = std::max(1, 400000 / std::max(w, 1));  // keep each run short
  c.Window = ScanWindow{left, top, left + w - 1, top + h - 1};
  return c;
}

// The difference between the two routes on one window, empty when they
// agree bit for bit (slots) or in the error raised (message, untouched slots).
inline std::string HuRouteDifference(const TBitmap& image, const ScanWindow& window, HuFastPathReport& report) {
  struct Outcome {
    HuFeatures slots;
    std::string error;
  };
  const auto run = [&](auto&& route) {
    Outcome outcome;
    outcome.slots.fill(-3.5f);
    try {
      route(outcome.slots);
    } catch (const Exception& error) {
      outcome.error = error.Message();
    }
    return outcome;
  };
  const Outcome plain = run([&](HuFeatures& slots) { ComputeWindowInvariantsExtended(image, window, slots); });
  const Outcome fast = run([&](HuFeatures& slots) { ComputeWindowInvariants(image, window, slots, report); });
  if (plain.error != fast.error) return "error '" + fast.error + "' where the plain route raised '" + plain.error + "'";
  for (std::size_t slot = 0; slot < plain.slots.size(); ++slot) {
    if (std::bit_cast<std::uint32_t>(plain.slots[slot]) != std::bit_cast<std::uint32_t>(fast.slots[slot])) {
      return "slot " + std::to_string(slot) + ": " + std::to_string(fast.slots[slot]) + " where the plain route stored " +
             std::to_string(plain.slots[slot]);
    }
  }
  return {};
}
