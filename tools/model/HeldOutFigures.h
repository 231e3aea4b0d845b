// How a model reads a face's held-out drawings: overall with every
// renderer kind weighted alike, and by kind, size and letter.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "recognition/refined/PointIndex.h"
#include "tools/model/FaceRenderings.h"

struct Count {
  int Right = 0;
  int Total = 0;
  double Share() const { return Total > 0 ? static_cast<double>(Right) / Total : 0.0; }
};

struct ByKind {
  std::array<Count, RendererKindCount> Kinds{};
  double Balanced() const;  // mean share of the kinds that have drawings
};

struct FaceFigures {
  ByKind Overall;
  std::map<int, ByKind> BySize;
  std::array<ByKind, 26> ByLetter{};
  std::vector<float> RightDistances;  // distance of every correctly read drawing
};

// MeasureFace(index, drawings, neighbours): each held-out drawing read by
// ChooseLetter with the given k (the model's own is ignored).
FaceFigures MeasureFace(const PointIndex& index, const std::vector<LabelledInvariants>& drawings, int neighbours);
