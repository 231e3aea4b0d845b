#include "tools/model/HeldOutFigures.h"

#include <algorithm>

#include "recognition/refined/RefinedClassifier.h"

double ByKind::Balanced() const {
  double sum = 0;
  int kinds = 0;
  for (const Count& count : Kinds) {
    if (count.Total == 0) continue;
    sum += count.Share();
    ++kinds;
  }
  return kinds > 0 ? sum / kinds : 0.0;
}

FaceFigures MeasureFace(const PointIndex& index, const std::vector<LabelledInvariants>& drawings, int neighbours) {
  FaceFigures figures;
  for (const LabelledInvariants& drawing : drawings) {
    HuFeatures features{};
    std::copy(drawing.Point.Phi.begin(), drawing.Point.Phi.end(), features.begin() + 1);
    const RefinedChoice choice = ChooseLetter(index, features, neighbours);
    const int chosen = choice.Letter;
    const bool right = chosen == drawing.Point.Letter;
    const auto kind = static_cast<std::size_t>(drawing.Request.Kind);
    for (ByKind* tally : {&figures.Overall, &figures.BySize[drawing.Request.PixelsPerEm],
                          &figures.ByLetter[drawing.Point.Letter]}) {
      tally->Kinds[kind].Total += 1;
      tally->Kinds[kind].Right += right ? 1 : 0;
    }
    if (right) figures.RightDistances.push_back(choice.Distance);
  }
  return figures;
}
