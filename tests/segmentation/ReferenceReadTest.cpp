// The optimised passes (row buffers, white-stretch skipping, block skipping)
// checked against a deliberately plain reading of the same rules: every
// pixel through Pixel(), labels in a local x-major grid, the decision table
// written out case by case. Random small pages with black, white and
// "other" pixels must give the same grid, boxes, keys, order and width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Limits.h"
#include "core/UserTexts.h"
#include "core/Workspace.h"
#include "tests/segmentation/TestPicture.h"

namespace {

struct ReferenceResult {
  std::string error;                // "" when the read ran to the end
  std::int32_t labelCount = 0;
  std::vector<std::int32_t> cells;  // x-major, width * height
  std::vector<ComponentBox> boxes;  // entries 1 .. labelCount-1, sorted
  std::int32_t averageWidth = 0;
};

class ReferenceRead {
 public:
  explicit ReferenceRead(const TBitmap& image)
      : image_(image), w_(image.Width()), h_(image.Height()),
        cells_(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), 0), map_(MaxLabels) {}

  ReferenceResult Run() {
    ReferenceResult result;
    for (int i = 0; i < MaxLabels; ++i) map_[static_cast<std::size_t>(i)] = i;
    std::int32_t count = 1;
    for (int y = 1; y <= h_ - 2; ++y) {
      for (int x = 1; x <= w_ - 2; ++x) {
        const ColourClass c = ClassOf(image_.Pixel(x, y));
        if (c == ColourClass::White) continue;
        const ColourClass u = ClassOf(image_.Pixel(x, y - 1));
        const ColourClass l = ClassOf(image_.Pixel(x - 1, y));
        const ColourClass ul = ClassOf(image_.Pixel(x - 1, y - 1));
        const ColourClass ur = ClassOf(image_.Pixel(x + 1, y - 1));
        const std::int32_t lu = Cell(x, y - 1), ll = Cell(x - 1, y);
        const std::int32_t lul = Cell(x - 1, y - 1), lur = Cell(x + 1, y - 1);
        using CC = ColourClass;
        std::int32_t label = 0;
        if (u == CC::Other || l == CC::Other) {
          label = 0;
        } else if (u == CC::Black && l == CC::White) {
          label = (ul == CC::Black && ur == CC::Black) ? Merge(lur, lul, count) : lu;
        } else if (u == CC::White && l == CC::Black) {
          label = ur == CC::Black ? Merge(ll, lur, count) : ll;
        } else if (u == CC::Black && l == CC::Black) {
          label = Merge(ll, lu, count);
        } else if (ul == CC::White && ur == CC::White) {
          if (count == MaxLabels) {
            result.error = "too many";
            return result;
          }
          label = count++;
        } else if (ul == CC::Black && ur == CC::White) {
          label = lul;
        } else if (ul == CC::White && ur == CC::Black) {
          label = lur;
        } else {
          label = Merge(lur, lul, count);
        }
        Cell(x, y) = label;
      }
    }
    count -= 1;
    for (std::int32_t n = count; n >= 0; --n) map_[At(n)] = map_[At(map_[At(map_[At(n)])])];
    MapInner();
    for (std::int32_t i = 1; i <= count; ++i) map_[At(i)] = -1;
    std::int32_t next = 1;
    for (int y = 1; y <= h_ - 2; ++y) {
      for (int x = 1; x <= w_ - 2; ++x) {
        const std::int32_t l = Cell(x, y);
        if (l != 0 && map_[At(l)] == -1) map_[At(l)] = next++;
      }
    }
    map_[0] = 0;
    MapInner();
    result.labelCount = next;
    result.cells = cells_;

    std::vector<ComponentBox> boxes(static_cast<std::size_t>(next),
                                    ComponentBox{EmptyBoxMin, EmptyBoxMin, EmptyBoxMax, EmptyBoxMax, 0});
    for (int y = 1; y <= h_ - 2; ++y) {
      for (int x = 1; x <= w_ - 2; ++x) {
        const std::int32_t l = Cell(x, y);
        if (l == 0) continue;
        ComponentBox& b = boxes[At(l)];
        b.MinX = std::min(b.MinX, x);
        b.MaxX = std::max(b.MaxX, x);
        b.MinY = std::min(b.MinY, y);
        b.MaxY = std::max(b.MaxY, y);
      }
    }
    if (next == 1) {
      result.error = "Division by zero";
      return result;
    }
    std::int32_t widthSum = 0;
    for (std::int32_t i = 1; i < next; ++i) widthSum += boxes[At(i)].MaxX - boxes[At(i)].MinX;
    result.averageWidth = widthSum / (next - 1);

    int y = 0;
    while (WhiteRow(y)) ++y;  // never passes H: rows below the image are not white
    const int top = y;
    ++y;
    while (y < h_ && !WhiteRow(y)) ++y;
    int second = h_;
    if (y < h_) {
      ++y;
      while (WhiteRow(y)) ++y;
      second = y;
    }
    const int pitch = second - top;
    for (std::int32_t k = 1; k < next; ++k) {
      ComponentBox& b = boxes[At(k)];
      const int row = ((b.MinY + b.MaxY) / 2 - top) / pitch;
      b.OrderKey = (3 * w_ * row) / 2 + (b.MinX + b.MaxX) / 2;
    }
    // Stable by key, as the bubble sort is.
    std::stable_sort(boxes.begin() + 1, boxes.end(),
                     [](const ComponentBox& a, const ComponentBox& b) { return a.OrderKey < b.OrderKey; });
    result.boxes.assign(boxes.begin() + 1, boxes.end());
    return result;
  }

 private:
  static std::size_t At(std::int32_t i) { return static_cast<std::size_t>(i); }
  std::int32_t& Cell(int x, int y) {
    return cells_[static_cast<std::size_t>(x) * static_cast<std::size_t>(h_) + static_cast<std::size_t>(y)];
  }
  bool WhiteRow(int y) const {
    for (int x = 0; x < w_; ++x) {
      if (!IsWhite(image_.Pixel(x, y))) return false;
    }
    return true;
  }
  void MapInner() {
    for (int y = 1; y <= h_ - 2; ++y)
      for (int x = 1; x <= w_ - 2; ++x) Cell(x, y) = map_[At(Cell(x, y))];
  }
  std::int32_t Merge(std::int32_t first, std::int32_t second, std::int32_t count) {
    if (first == second) return first;
    const std::int32_t lo = std::min(first, second), hi = std::max(first, second);
    if (map_[At(hi)] == hi) {
      map_[At(hi)] = map_[At(lo)];
      return lo;
    }
    if (map_[At(hi)] == lo) return lo;
    const std::int32_t t = map_[At(hi)];
    if (t < lo) {
      for (std::int32_t i = 1; i < count; ++i)
        if (map_[At(i)] == lo) map_[At(i)] = t;
    } else {
      map_[At(hi)] = lo;
      for (std::int32_t i = 1; i < count; ++i)
        if (map_[At(i)] == t) map_[At(i)] = lo;
    }
    return lo;
  }

  const TBitmap& image_;
  int w_, h_;
  std::vector<std::int32_t> cells_;
  std::vector<std::int32_t> map_;
};

// A page of random strokes and specks: mostly white, with runs of black so
// that groups merge in every way, and a sprinkling of grey and near-white.
void DrawRandomPage(std::mt19937& random, int width, int height) {
  TBitmap& image = FreshWorkImage();
  image.SetSize(width, height);
  std::uniform_int_distribution<int> percent(0, 99);
  const int ink = 5 + percent(random) % 50;  // 5 % .. 54 % of the pixels
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int roll = percent(random);
      if (roll < ink) image.SetPixel(x, y, BlackColour);
      else if (roll < ink + 3) image.SetPixel(x, y, 0x00808080u);
      else if (roll < ink + 4) image.SetPixel(x, y, 0x00FEFEFEu);
    }
  }
  // Blank rows now and then, so that several text lines and pitches occur.
  for (int y = 0; y < height; ++y) {
    if (percent(random) < 20) {
      for (int x = 0; x < width; ++x) image.SetPixel(x, y, WhiteColour);
    }
  }
}

// Reads Workspace.WorkImage both ways; true when the read ran to its end
// (so that something was compared beyond the error).
bool ExpectReadMatchesReference() {
  const int width = Workspace.WorkImage->Width();
  const int height = Workspace.WorkImage->Height();
  const ReferenceResult expected = ReferenceRead(*Workspace.WorkImage).Run();
  const std::string message = ReadMessage();
  EXPECT_EQ(expected.error.empty(), message.empty()) << message;
  if (expected.error.empty() != message.empty()) return false;
  if (!expected.error.empty()) {
    EXPECT_EQ(message, expected.error == "too many" ? std::string(TextTooManyMarks) : expected.error);
    return false;
  }
  EXPECT_EQ(Workspace.LabelCount, expected.labelCount);
  if (Workspace.LabelCount != expected.labelCount) return false;
  EXPECT_EQ(Workspace.AverageWidth, expected.averageWidth);
  for (int x = 1; x <= width - 2; ++x) {
    for (int y = 1; y <= height - 2; ++y) {
      if (LabelCell(x, y) != expected.cells[static_cast<std::size_t>(x * height + y)]) {
        ADD_FAILURE() << "cell (" << x << ", " << y << ") holds " << LabelCell(x, y) << ", expected "
                      << expected.cells[static_cast<std::size_t>(x * height + y)];
        return true;
      }
    }
  }
  for (std::int32_t k = 1; k < expected.labelCount; ++k) {
    const ComponentBox& got = Workspace.BoxTable[static_cast<std::size_t>(k)];
    const ComponentBox& want = expected.boxes[static_cast<std::size_t>(k - 1)];
    const std::vector<int> gotFields{got.MinX, got.MinY, got.MaxX, got.MaxY, got.OrderKey};
    const std::vector<int> wantFields{want.MinX, want.MinY, want.MaxX, want.MaxY, want.OrderKey};
    if (gotFields != wantFields) {
      EXPECT_EQ(gotFields, wantFields) << "entry " << k;
      return true;
    }
  }
  return true;
}

TEST(ReferenceRead, RandomPagesMatchAPlainReadingOfTheRules) {
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> side(1, 48);
  int compared = 0;
  for (int page = 0; page < 400; ++page) {
    const int width = side(random);
    const int height = side(random);
    DrawRandomPage(random, width, height);
    SCOPED_TRACE("page " + std::to_string(page) + ", " + std::to_string(width) + " x " + std::to_string(height));
    if (ExpectReadMatchesReference()) ++compared;
    if (HasFatalFailure() || HasNonfatalFailure()) return;
  }
  // Most pages must have components, or the comparison proves little.
  EXPECT_GT(compared, 300);
}

// Larger pages of specks and vertical strokes: columns longer than the
// 16-cell blocks the relabelling skips, runs that cross block edges, rows
// longer than the 8-pixel white skips, hundreds to thousands of groups
// whose numbers follow their first cells, and pages just under and over
// the 2999-label limit.
void DrawSpeckledPage(std::mt19937& random, int width, int height, int speckPerMille) {
  TBitmap& image = FreshWorkImage();
  image.SetSize(width, height);
  std::uniform_int_distribution<int> perMille(0, 999);
  std::uniform_int_distribution<int> strokeLength(1, 40);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int roll = perMille(random);
      if (roll < speckPerMille) image.SetPixel(x, y, BlackColour);
      else if (roll < speckPerMille + 2) image.SetPixel(x, y, 0x00808080u);
      else if (roll < speckPerMille + 4) {
        const int length = strokeLength(random);
        for (int dy = 0; dy < length; ++dy) image.SetPixel(x, y + dy, BlackColour);
      }
    }
  }
}

TEST(ReferenceRead, LargeSpeckledPagesMatchAPlainReadingOfTheRules) {
  std::mt19937 random(2999);
  std::uniform_int_distribution<int> side(17, 400);
  std::uniform_int_distribution<int> speck(5, 60);
  int compared = 0;
  int overLimit = 0;
  int largest = 0;
  for (int page = 0; page < 60; ++page) {
    const int width = side(random);
    const int height = side(random);
    DrawSpeckledPage(random, width, height, speck(random));
    SCOPED_TRACE("page " + std::to_string(page) + ", " + std::to_string(width) + " x " + std::to_string(height));
    if (ExpectReadMatchesReference()) {
      ++compared;
      largest = std::max(largest, Workspace.LabelCount - 1);
    } else if (ReadMessage() != "Division by zero") {
      ++overLimit;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(compared, 30);
  EXPECT_GT(overLimit, 0) << "no page reached the label limit";
  EXPECT_GT(largest, 2000) << "no page came near the label limit";
}

}  // namespace
