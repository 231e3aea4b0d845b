// Steps 1 to 13 of a read (SegmentWorkImage) on a 2000 x 2000 page of 1500
// letter-like marks 32 px tall and on an empty page, timed against the
// memory floor ReadEveryPixelOnce over the same buffer in the same run; and
// SortComponents alone at 1500 components.
//
// Read medians over repetitions:
//   segmentation_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// per_Mpx is the time per megapixel; a stage's per_Mpx divided by the
// floor's is how many plain passes over the pixels it costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/MemoryFloor.h"
#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "segmentation/Segmentation.h"

namespace {

constexpr int PageSide = 2000;
constexpr double PageMegapixels = PageSide * static_cast<double>(PageSide) / 1e6;

// A blocky capital font of our own, 6 x 8 cells drawn 4 px each: 24 x 32.
// Every stroke but those of H, I and U starts inside the row above it, so a
// page of them stays well under 2999 provisional labels.
constexpr int GlyphColumns = 6;
constexpr int GlyphRows = 8;
constexpr int CellSize = 4;
using Glyph = std::array<const char*, GlyphRows>;
const std::array<Glyph, 12> Font = {{
    {"#####.", "##..##", "##..##", "#####.", "##..##", "##..##", "##..##", "#####."},  // B
    {"######", "##....", "##....", "##....", "##....", "##....", "##....", "######"},  // C
    {"#####.", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "#####."},  // D
    {"######", "##....", "##....", "#####.", "##....", "##....", "##....", "######"},  // E
    {"######", "##....", "##....", "#####.", "##....", "##....", "##....", "##...."},  // F
    {"##..##", "##..##", "##..##", "######", "##..##", "##..##", "##..##", "##..##"},  // H
    {"######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "######"},  // I
    {"##....", "##....", "##....", "##....", "##....", "##....", "##....", "######"},  // L
    {"######", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "######"},  // O
    {"#####.", "##..##", "##..##", "#####.", "##....", "##....", "##....", "##...."},  // P
    {"######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."},  // T
    {"##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "##..##", "######"},  // U
}};

constexpr int MarksPerLine = 50;
constexpr int Lines = 30;
constexpr int MarkPitch = 36;  // 24 px glyph, 12 px gap
constexpr int LinePitch = 64;  // 32 px glyph, 32 px gap
constexpr int LeftMargin = 100;
constexpr int TopMargin = 40;

void DrawGlyph(TBitmap& page, const Glyph& glyph, int left, int top) {
  for (int row = 0; row < GlyphRows; ++row) {
    for (int column = 0; column < GlyphColumns; ++column) {
      if (glyph[static_cast<std::size_t>(row)][column] != '#') continue;
      for (int dy = 0; dy < CellSize; ++dy) {
        for (int dx = 0; dx < CellSize; ++dx) {
          page.SetPixel(left + column * CellSize + dx, top + row * CellSize + dy, 0x00000000u);
        }
      }
    }
  }
}

TBitmap BuildLetterPage() {
  TBitmap page;
  page.SetSize(PageSide, PageSide);
  for (int line = 0; line < Lines; ++line) {
    for (int mark = 0; mark < MarksPerLine; ++mark) {
      // A fixed mix of letters along the page.
      const auto letter = static_cast<std::size_t>((line * MarksPerLine + mark) * 7 % 12);
      DrawGlyph(page, Font[letter], LeftMargin + mark * MarkPitch, TopMargin + line * LinePitch);
    }
  }
  return page;
}

void UsePage(const TBitmap& page) { Workspace.WorkImage = std::make_unique<TBitmap>(page); }

const TBitmap& LetterPage() {
  static const TBitmap page = BuildLetterPage();
  return page;
}

void SetPixelCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(PageSide) * PageSide);
  state.counters["per_Mpx"] = benchmark::Counter(
      PageMegapixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SegmentLetterPage(benchmark::State& state) {
  UsePage(LetterPage());
  HeadlessProgress progress;
  try {
    SegmentWorkImage(progress);  // the page must read without error
  } catch (const Exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  if (Workspace.LabelCount != Lines * MarksPerLine + 1) {
    state.SkipWithError("the page does not read as one component per mark");
    return;
  }
  for (auto _ : state) {
    SegmentWorkImage(progress);
    benchmark::DoNotOptimize(Workspace.BoxTable[1]);
  }
  state.counters["components"] = Workspace.LabelCount - 1;
  SetPixelCounters(state);
}
BENCHMARK(BM_SegmentLetterPage)->Unit(benchmark::kMillisecond);

// Ends at the average width with "Division by zero", as a blank page does.
void BM_SegmentEmptyPage(benchmark::State& state) {
  TBitmap empty;
  empty.SetSize(PageSide, PageSide);
  UsePage(empty);
  HeadlessProgress progress;
  for (auto _ : state) {
    try {
      SegmentWorkImage(progress);
      state.SkipWithError("an empty page read without error");
      break;
    } catch (const Exception& error) {
      benchmark::DoNotOptimize(error.Message().data());
    }
  }
  SetPixelCounters(state);
}
BENCHMARK(BM_SegmentEmptyPage)->Unit(benchmark::kMillisecond);

void BM_MemoryFloor(benchmark::State& state) {
  UsePage(LetterPage());
  for (auto _ : state) benchmark::DoNotOptimize(ReadEveryPixelOnce(*Workspace.WorkImage));
  SetPixelCounters(state);
}
BENCHMARK(BM_MemoryFloor)->Unit(benchmark::kMillisecond);

// The page's 1500 boxes in reverse reading order: every comparison swaps.
void BM_SortComponents1500(benchmark::State& state) {
  UsePage(LetterPage());
  HeadlessProgress progress;
  SegmentWorkImage(progress);
  const std::int32_t count = Workspace.LabelCount;
  std::array<ComponentBox, MaxLabels> reversed = Workspace.BoxTable;
  std::reverse(reversed.begin() + 1, reversed.begin() + count);
  for (auto _ : state) {
    std::copy(reversed.begin() + 1, reversed.begin() + count, Workspace.BoxTable.begin() + 1);
    SortComponents();
    benchmark::DoNotOptimize(Workspace.BoxTable[1]);
  }
  state.counters["components"] = count - 1;
}
BENCHMARK(BM_SortComponents1500)->Unit(benchmark::kMillisecond);

}  // namespace
