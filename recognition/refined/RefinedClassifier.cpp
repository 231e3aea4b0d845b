#include "recognition/refined/RefinedClassifier.h"

#include <cmath>

#include "core/Workspace.h"
#include "recognition/refined/MarkFeatures.h"
#include "recognition/refined/MarkScoring.h"

namespace {

constexpr std::uint32_t White = 0x00FFFFFFu;

}  // namespace

MarkPixels ComponentPixels(std::int32_t k) {
  const ComponentBox& box = Workspace.BoxTable[static_cast<std::size_t>(k)];
  const TBitmap& image = *Workspace.WorkImage;
  MarkPixels mark;
  mark.Width = box.MaxX - box.MinX + 1;
  mark.Height = box.MaxY - box.MinY + 1;
  if (mark.Width <= 0 || mark.Height <= 0) return MarkPixels{};
  mark.Ink.resize(static_cast<std::size_t>(mark.Width) * static_cast<std::size_t>(mark.Height));
  std::size_t at = 0;
  for (int y = box.MinY; y <= box.MaxY; ++y) {
    for (int x = box.MinX; x <= box.MaxX; ++x) mark.Ink[at++] = image.Pixel(x, y) != White;
  }
  return mark;
}

RefinedChoice ChooseLetter(const LetterModel& model, const MarkPixels& mark, bool rejects) {
  const MarkFeatures features = ComputeMarkFeatures(mark, model.GridSide);
  const LetterReading reading = ReadFeatures(model, features);
  const MarkScore score = ScoreReading(reading, model.Features());
  RefinedChoice choice;
  choice.Letter = score.Letter;
  choice.Rejected = rejects && score.Rejected;
  choice.Confidence = choice.Rejected ? 0.0 : score.Confidence;
  choice.Distance = static_cast<float>(std::sqrt(reading.SquaredDistance / model.Features()));
  return choice;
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

  for (std::int32_t k = 1; k <= last; ++k) {
    // The window's invariants still go to the observer: the JSON output
    // shows them for either reading.
    if (observer != nullptr) {
      ComputeComponentFeatures(k);
      observer->ComponentFeaturesComputed(k, Workspace.CurrentFeatures);
    }
    progress.SetPosition(k);
    if (k >= 2 && SpaceBefore(k)) text.push_back(' ');
    const RefinedChoice choice = ChooseLetter(model, ComponentPixels(k), rejects);
    if (choices != nullptr) choices->push_back(choice);
    text.push_back(choice.Rejected ? RejectCharacter : static_cast<char>('A' + choice.Letter));
  }
}
