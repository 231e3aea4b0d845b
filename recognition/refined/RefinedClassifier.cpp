/*
 * Turns each labelled component of the window into one character of Workspace.ResultText. A
 * component's box is cut out of WorkImage as an ink mask, features are computed from the mask, and
 * the model's capitals are scored on them. ChooseLetter runs the last two steps for a single mark;
 * the loop over all components needs the labels and boxes in Workspace to be final.
 */
#include "recognition/refined/RefinedClassifier.h"

#include <algorithm>
#include <cmath>

#include "core/Workspace.h"
#include "recognition/refined/MarkFeatures.h"
#include "recognition/refined/MarkScoring.h"

namespace {

constexpr std::uint32_t White = 0x00FFFFFFu;

// The window's components come without their lines: each capital is taken
// as standing on its own baseline.
constexpr LineLevels WindowLine{};

}  // namespace

void ComponentPixels(std::int32_t k, MarkPixels& mark) {
  const ComponentBox& box = Workspace.BoxTable[static_cast<std::size_t>(k)];
  const TBitmap& image = *Workspace.WorkImage;
  // Box bounds are inclusive, so MinX 4 and MaxX 6 give width 3; an inverted, empty box is clamped
  // to 0 and yields no ink.
  mark.Width = std::max(0, box.MaxX - box.MinX + 1);
  mark.Height = std::max(0, box.MaxY - box.MinY + 1);
  mark.Ink.resize(static_cast<std::size_t>(mark.Width) * static_cast<std::size_t>(mark.Height));
  std::uint8_t* at = mark.Ink.data();
  for (int y = box.MinY; y <= box.MaxY && mark.Width > 0; ++y) {
    const std::uint32_t* row = image.Row(y) + box.MinX;
    for (int x = 0; x < mark.Width; ++x) *at++ = row[x] != White;
  }
}

namespace {

RefinedChoice ChooseFromFeatures(const LetterModel& model, const MarkFeatures& features, bool rejects) {
  const LetterReading reading = ReadFeatures(model, features, CharacterSet::Capitals);
  const MarkScore score = ScoreReading(reading, model.Features());
  RefinedChoice choice;
  choice.Letter = score.Class;
  choice.Rejected = rejects && score.Rejected;
  choice.Confidence = choice.Rejected ? 0.0 : score.Confidence;
  // Dividing by the feature count before the root gives a per-feature distance: 180 over 45
  // features becomes 2.
  choice.Distance = static_cast<float>(std::sqrt(reading.SquaredDistance / model.Features()));
  return choice;
}

}  // namespace

RefinedChoice ChooseLetter(const LetterModel& model, const MarkPixels& mark, bool rejects) {
  return ChooseFromFeatures(model, ComputeMarkFeatures(mark, model.GridSide, WindowLine), rejects);
}

void ClassifyComponentsRefined(const LetterModel& model, ReadProgress& progress, ComponentFeaturesObserver* observer,
                               std::vector<RefinedChoice>* choices, bool rejects) {
  const std::int32_t last = Workspace.LabelCount - 1;
  progress.SetMin(1);
  progress.SetMax(last);
  progress.SetPosition(0);

  std::string& text = Workspace.ResultText;
  text.clear();
  text.reserve(2 * static_cast<std::size_t>(last));
  if (choices != nullptr) choices->clear();

  MarkPixels mark;
  for (std::int32_t k = 1; k <= last; ++k) {
    ComponentPixels(k, mark);
    // A reference, so the invariants computed below land in Workspace before the observer is
    // called.
    HuFeatures& invariants = Workspace.CurrentFeatures;
    const MarkFeatures features = ComputeMarkFeatures(mark, model.GridSide, WindowLine, &invariants);
    if (observer != nullptr) observer->ComponentFeaturesComputed(k, invariants);
    progress.SetPosition(k);
    // The first component has no predecessor to measure a gap from.
    if (k >= 2 && SpaceBefore(k)) text.push_back(' ');
    const RefinedChoice choice = ChooseFromFeatures(model, features, rejects);
    // Spaces get no entry, so component k is at index k - 1 here but may sit later in the text.
    if (choices != nullptr) choices->push_back(choice);
    text.push_back(choice.Rejected ? RejectedCharacter : static_cast<char>('A' + choice.Letter));
  }
}
