// Per-component results for the page formats (hOCR, the annotated image).
// Nothing here changes the read: the letters and word breaks come from
// ResultText, the boxes from BoxTable, and the distances are recomputed
// from the invariants the classifier saw.
#include "reading/PageReading.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/ExtendedMath.h"
#include "reading/Confidence.h"

namespace {

constexpr Extended OneSeventh = 1.0L / 7.0L;

// The classifier's distance with a local float in place of the workspace's
// accumulator: the same roundings, so the same value.
float TemplateDistance(const HuFeatures& features, const HuFeatures& reference) {
  float sum = 0.0f;
  for (std::size_t slot = 1; slot <= 7; ++slot) {
    const Extended d = static_cast<Extended>(features[slot]) - static_cast<Extended>(reference[slot]);
    sum = StoreSingle(sum + d * d);
  }
  return StoreSingle(sqrtl(static_cast<double>(sum)) * OneSeventh);
}

}  // namespace

float NearestTemplateDistance(const HuFeatures& features) {
  float best = TemplateDistance(features, Workspace.TemplateTable[0].Features);
  for (std::size_t index = 1; index < Workspace.TemplateTable.size(); ++index) {
    const float distance = TemplateDistance(features, Workspace.TemplateTable[index].Features);
    if (distance < best) best = distance;
  }
  return best;
}

int ReadingLine(std::int32_t key, int width) {
  if (width <= 0 || key < 0) return 0;
  return static_cast<int>((2 * static_cast<std::int64_t>(key) + 1) / (3 * static_cast<std::int64_t>(width)));
}

PageReading CollectPageReading(const std::vector<HuFeatures>& features) {
  PageReading page;
  page.Width = Workspace.WorkImage->Width();
  page.Height = Workspace.WorkImage->Height();
  const std::string& text = Workspace.ResultText;
  std::size_t at = 0;  // next character of ResultText
  const std::int32_t count = std::min<std::int32_t>(Workspace.LabelCount - 1, static_cast<std::int32_t>(features.size()));
  for (std::int32_t k = 1; k <= count && at < text.size(); ++k) {
    const bool spaced = text[at] == ' ';
    if (spaced) ++at;  // the classifier puts at most one space before a letter
    if (at >= text.size()) break;
    const ComponentBox& box = Workspace.BoxTable[static_cast<std::size_t>(k)];
    ComponentReading reading{};
    reading.Box = box;
    reading.Letter = text[at++];
    reading.Distance = NearestTemplateDistance(features[static_cast<std::size_t>(k - 1)]);
    reading.Confidence = ConfidenceFromDistance(reading.Distance);
    reading.Line = ReadingLine(box.OrderKey, page.Width);
    reading.StartsWord = k == 1 || spaced || reading.Line != page.Components.back().Line;
    page.Components.push_back(reading);
  }
  return page;
}

PageReading InOriginalPixels(PageReading page, const PageGeometry& geometry) {
  if (geometry.Identity()) return page;
  page.Width = geometry.OriginalWidth;
  page.Height = geometry.OriginalHeight;
  for (ComponentReading& component : page.Components) component.Box = ToOriginalBox(geometry, component.Box);
  return page;
}
