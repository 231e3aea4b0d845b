// How a model reads a face's held-out drawings: overall with every
// renderer kind weighted alike, and by kind, size and class; how right it
// is in each confidence band; how far right readings lie from their class;
// which classes are read as which.
#pragma once

#include <array>
#include <map>
#include <vector>

#include "recognition/refined/LetterModel.h"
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

// Confidence bands: [0, 50), [50, 90), [90, 99), [99, 100].
inline constexpr std::array<double, 4> ConfidenceBandStarts{0, 50, 90, 99};

struct FaceFigures {
  ByKind Overall;
  ByKind InWords;  // read in a word of the drawing's own kind, as the page stage reads bars and rings
  std::map<int, ByKind> BySize;
  std::array<ByKind, ClassCount> ByLetter{};   // by class
  std::map<std::pair<int, int>, int> Confusions;  // (true class, class read) -> drawings
  std::array<Count, ConfidenceBandStarts.size()> Bands{};
  int Rejected = 0;                        // drawings the reject rule would refuse
  std::vector<double> RightDistances;      // squared distance per feature of every right reading
  std::vector<double> WrongMargins;        // score margin of every wrong reading
};

// MeasureFace(model, drawings, kind): each held-out drawing read by the
// model against a line of that kind; lines of capitals read every class but
// the lower case.
FaceFigures MeasureFace(const LetterModel& model, const std::vector<LabelledFeatures>& drawings,
                        LineKind kind = LineKind::Capitals);

// BandOf(confidence): the index of its confidence band.
std::size_t BandOf(double confidence);
