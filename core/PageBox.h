// The box the reading's stages share: the run labeling's marks, the page
// stage's lines and letters, the outputs' boxes in the file's pixels. (The
// window's own tables keep ComponentBox, with its reading-order key.)
#pragma once

#include <algorithm>
#include <cstdint>

// Inclusive bounds of a set of pixels; empty when MaxX < MinX.
struct PageBox {
  std::int32_t MinX = 0;
  std::int32_t MinY = 0;
  std::int32_t MaxX = -1;
  std::int32_t MaxY = -1;
  std::int32_t Width() const noexcept { return MaxX - MinX + 1; }
  std::int32_t Height() const noexcept { return MaxY - MinY + 1; }
  bool operator==(const PageBox&) const = default;
};

// Enclosing(box, other): box grown to hold other; an empty box takes other
// whole, and an empty other leaves box as it is.
inline PageBox Enclosing(const PageBox& box, const PageBox& other) noexcept {
  if (box.MaxX < box.MinX) return other;
  if (other.MaxX < other.MinX) return box;
  return PageBox{std::min(box.MinX, other.MinX), std::min(box.MinY, other.MinY), std::max(box.MaxX, other.MaxX),
                 std::max(box.MaxY, other.MaxY)};
}
