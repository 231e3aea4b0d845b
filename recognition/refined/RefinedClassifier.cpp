#include "recognition/refined/RefinedClassifier.h"

#include <cmath>

#include "core/ExtendedMath.h"
#include "core/Workspace.h"

namespace {

// Keeps an exact match from taking an infinite weight.
constexpr Extended DistanceHair = 1e-6L;

}  // namespace

RefinedChoice ChooseLetter(const PointIndex& index, const HuFeatures& features) {
  return ChooseLetter(index, features, static_cast<int>(index.Model().Neighbours));
}

RefinedChoice ChooseLetter(const PointIndex& index, const HuFeatures& features, int k) {
  const RefinedModel& model = index.Model();
  const ScaledPoint query = ScalePoint(features, model.Scale);
  Neighbour neighbours[MaxNeighbours];
  const int count = index.Nearest(query, k, neighbours);

  RefinedChoice choice;
  if (count == 1) {
    choice.Letter = neighbours[0].Letter;
  } else {
    Extended weight[26] = {};
    for (int i = 0; i < count; ++i) weight[neighbours[i].Letter] += 1.0L / (neighbours[i].Distance + DistanceHair);
    int heaviest = 0;
    for (int letter = 1; letter < 26; ++letter) {
      if (weight[letter] > weight[heaviest]) heaviest = letter;
    }
    choice.Letter = static_cast<std::uint8_t>(heaviest);
  }
  for (int i = 0; i < count; ++i) {
    if (neighbours[i].Letter == choice.Letter) {
      choice.Distance = neighbours[i].Distance;
      break;
    }
  }
  choice.Confidence = RefinedConfidence(choice.Distance, model.HalfConfidenceDistance);
  return choice;
}

double RefinedConfidence(float distance, float half) {
  if (!(distance >= 0.0f)) return 0.0;
  return 100.0 * half / (static_cast<double>(half) + distance);
}

void ClassifyComponentsRefined(const PointIndex& index, ReadProgress& progress, ComponentFeaturesObserver* observer,
                               std::vector<RefinedChoice>* choices) {
  const std::int32_t last = Workspace.LabelCount - 1;
  progress.SetMin(1);
  progress.SetMax(last);
  progress.SetPosition(0);

  std::string& text = Workspace.ResultText;
  text.clear();
  text.reserve(2 * static_cast<std::size_t>(last));
  if (choices != nullptr) choices->clear();

  for (std::int32_t k = 1; k <= last; ++k) {
    ComputeComponentFeatures(k);
    if (observer != nullptr) observer->ComponentFeaturesComputed(k, Workspace.CurrentFeatures);
    progress.SetPosition(k);
    if (k >= 2 && SpaceBefore(k)) text.push_back(' ');
    const RefinedChoice choice = ChooseLetter(index, Workspace.CurrentFeatures);
    if (choices != nullptr) choices->push_back(choice);
    text.push_back(static_cast<char>('A' + choice.Letter));
  }
}
