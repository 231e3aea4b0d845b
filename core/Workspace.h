// The recognition workspace: the one program-wide set of fixed-size tables
// through which the read stages hand data to each other. It lives in static
// storage, is zero before anything runs, and a read allocates nothing in it.
//
// Who writes what:
//   WorkImage                      LoadTemplates creates it, the image load fills it
//   LabelGrid, LabelMap, LabelCount the labeling
//   BoxTable bounds                reset by the labeling, filled by the box step
//   BoxTable order, OrderKey       AssignReadingOrder, SortComponents
//   AverageWidth                   the average-width step
//   CurrentFeatures                ComputeComponentFeatures
//   DistanceAccumulator, ResultText the classifier
//   TemplateTable, TemplateWidth/Height  LoadTemplates
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Limits.h"
#include "platform/Bitmap.h"

// Inclusive bounds of one component and its reading-order key. A box no
// pixel has reached holds (EmptyBoxMin, EmptyBoxMin, EmptyBoxMax, EmptyBoxMax).
// The width the recognition uses is MaxX - MinX, without adding 1.
struct ComponentBox {
  std::int32_t MinX;
  std::int32_t MinY;
  std::int32_t MaxX;
  std::int32_t MaxY;
  std::int32_t OrderKey;
};

inline constexpr std::int32_t EmptyBoxMin = 10000;
inline constexpr std::int32_t EmptyBoxMax = -1;

// Resets the bounds to the empty box; OrderKey is left alone.
inline void ResetBounds(ComponentBox& box) noexcept {
  box.MinX = EmptyBoxMin;
  box.MinY = EmptyBoxMin;
  box.MaxX = EmptyBoxMax;
  box.MaxY = EmptyBoxMax;
}

// Slots 1 to 7 hold Hu's invariants phi1 to phi7; slot 0 is never used.
using HuFeatures = std::array<float, 8>;

struct LetterTemplate {
  std::unique_ptr<TBitmap> Bitmap;
  HuFeatures Features;
};

struct RecognitionWorkspace {
  std::unique_ptr<TBitmap> WorkImage;

  // Cell (x, y) is element x * MaxImageSide + y: one column's cells lie
  // next to each other. Only cells inside the current image are touched.
  std::array<std::int16_t, static_cast<std::size_t>(MaxImageSide) * MaxImageSide> LabelGrid;
  // During the raster pass, the next label to hand out; afterwards the
  // number of components plus 1.
  std::int32_t LabelCount;
  // The equivalence table of the labeling, then its renumbering map.
  std::array<std::int32_t, MaxLabels> LabelMap;
  // Indexed by component number; entry 0 is never filled.
  std::array<ComponentBox, MaxLabels> BoxTable;
  std::int32_t AverageWidth;

  HuFeatures CurrentFeatures;    // the component being classified
  float DistanceAccumulator;     // the classifier's running sum, rounded at each store

  std::array<LetterTemplate, TemplateCount> TemplateTable;  // entry i is letter 'A' + i
  std::int32_t TemplateWidth;    // template 0's size: the scan window of every template
  std::int32_t TemplateHeight;

  std::string ResultText;        // capital letters and single spaces
};

// The one instance every stage reads and writes.
extern RecognitionWorkspace Workspace;

// Where the label cells of a read lie: Workspace.LabelGrid, columns of
// MaxImageSide cells, for every page the window reads. The batch reader,
// which reads larger pages, points them at storage sized for the page and
// back (UseLabelCells); nothing else changes them.
struct LabelCellStorage {
  std::int16_t* Cells;
  int ColumnLength;  // cells of one column: the highest page it holds
  int Columns;       // the widest page it holds
};
extern LabelCellStorage LabelCells;

// The label cell of (x, y); 0 <= x < LabelCells.Columns,
// 0 <= y < LabelCells.ColumnLength.
inline std::int16_t& LabelCell(int x, int y) noexcept {
  return LabelCells.Cells[static_cast<std::size_t>(x) * static_cast<std::size_t>(LabelCells.ColumnLength) +
                          static_cast<std::size_t>(y)];
}

// UseLabelCells(storage): LabelCell reads and writes storage from now on;
// DefaultLabelCells() gives Workspace.LabelGrid back.
void UseLabelCells(const LabelCellStorage& storage) noexcept;
LabelCellStorage DefaultLabelCells() noexcept;
