// ClassifyComponents: the last stage of a read. For each component in reading
// order: its invariants, a space when the gap to the previous box says so,
// and the letter of the nearest template by Euclidean distance over the
// seven invariants (divided by seven, as the method has always done).
#include <cmath>
#include <cstdint>

#include "core/ExtendedMath.h"
#include "core/Workspace.h"
#include "recognition/Recognition.h"

namespace {

// A distance from here up never wins: the search starts with it as best.
constexpr float NoDistance = 1e10f;  // exact in float
constexpr Extended OneSeventh = 1.0L / 7.0L;

// The distance between the current component and one template; the
// accumulator is the workspace's float, rounded at every store.
float TemplateDistance(const HuFeatures& features, const HuFeatures& reference) {
  Workspace.DistanceAccumulator = 0.0f;
  for (int slot = 1; slot <= 7; ++slot) {
    const Extended d = static_cast<Extended>(features[slot]) - static_cast<Extended>(reference[slot]);
    Workspace.DistanceAccumulator = StoreSingle(Workspace.DistanceAccumulator + d * d);
  }
  // sqrt of the accumulator's double value, in extended, times 1/7 in extended.
  const Extended root = sqrtl(static_cast<double>(Workspace.DistanceAccumulator));
  // A NaN cannot pass this store: StoreSingle raises "Invalid floating point
  // operation" for it, as the ordered comparison below would.
  return StoreSingle(root * OneSeventh);
}

// Index of the nearest template, or chosen unchanged when none is nearer
// than NoDistance. Every template is examined; ties keep the lower index.
std::uint8_t NearestTemplate(const HuFeatures& features, std::uint8_t chosen) {
  float best = NoDistance;
  for (int index = 0; index < TemplateCount; ++index) {
    const float distance =
        TemplateDistance(features, Workspace.TemplateTable[static_cast<std::size_t>(index)].Features);
    if (distance < best) {
      best = distance;
      chosen = static_cast<std::uint8_t>(index);
    }
  }
  return chosen;
}

}  // namespace

// The half of the average width is not truncated: 2 gap > width.
bool SpaceBefore(std::int32_t k) {
  const auto& boxes = Workspace.BoxTable;
  const std::int64_t gap = static_cast<std::int64_t>(boxes[static_cast<std::size_t>(k)].MinX) -
                           boxes[static_cast<std::size_t>(k - 1)].MaxX;
  return gap < 0 || 2 * gap > static_cast<std::int64_t>(Workspace.AverageWidth);
}

void ClassifyComponents(ReadProgress& progress, ComponentFeaturesObserver* observer) {
  const std::int32_t last = Workspace.LabelCount - 1;
  progress.SetMin(1);
  progress.SetMax(last);  // fails with no component, before ResultText is touched
  progress.SetPosition(0);

  std::string& text = Workspace.ResultText;
  text.clear();
  // At most a letter and a space per component; the capacity outlives the
  // run, so a later read of no more components allocates nothing.
  text.reserve(2 * static_cast<std::size_t>(last));

  // Once per run: a component no template wins inherits the previous letter.
  std::uint8_t chosen = 0;
  for (std::int32_t k = 1; k <= last; ++k) {
    ComputeComponentFeatures(k);
    if (observer != nullptr) observer->ComponentFeaturesComputed(k, Workspace.CurrentFeatures);
    progress.SetPosition(k);
    if (k >= 2 && SpaceBefore(k)) text.push_back(' ');
    chosen = NearestTemplate(Workspace.CurrentFeatures, chosen);
    text.push_back(static_cast<char>('A' + chosen));
  }
}
