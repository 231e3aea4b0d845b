/*
 * Reads labelled drawings with a model and counts how often it is right. MeasureFace makes one
 * reading per drawing, scores it, and adds the same right-or-wrong answer to several tallies; only
 * InWords differs, as it also accepts a twin. BandOf picks the confidence tally, and Balanced
 * reduces a tally by kind to one share.
 */
#include "tools/model/HeldOutFigures.h"

#include <algorithm>

#include "recognition/refined/MarkScoring.h"

// Kinds weigh alike however many drawings they have: 9 of 10 and 1 of 2 give (0.9 + 0.5) / 2 =
// 0.7. An empty kind is left out, as counting it would pull the mean towards 0.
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

std::size_t BandOf(double confidence) {
  // A start belongs to the band it opens: 90 gives 2, 89.9 gives 1.
  std::size_t band = 0;
  while (band + 1 < ConfidenceBandStarts.size() && confidence >= ConfidenceBandStarts[band + 1]) ++band;
  return band;
}

FaceFigures MeasureFace(const LetterModel& model, const std::vector<LabelledFeatures>& drawings, LineKind line) {
  FaceFigures figures;
  for (const LabelledFeatures& drawing : drawings) {
    const CharacterKind kindOf = Characters[static_cast<std::size_t>(drawing.Request.Letter)].Kind;
    if (line == LineKind::Capitals && kindOf == CharacterKind::Lower) continue;
    MarkFeatures features = drawing.Features;
    // Only the line features are replaced, in a copy, and only when the drawing has as many
    // features as the model.
    if (line == LineKind::Mixed && features.Count == model.Features()) {
      std::copy(drawing.MixedLine.begin(), drawing.MixedLine.end(), features.Values.begin() + LineStart(model.GridSide));
    }
    const LetterReading reading = ReadFeatures(model, features);
    const MarkScore score = ScoreReading(reading, model.Features());
    const bool right = reading.Letter == drawing.Request.Letter;
    if (!right) ++figures.Confusions[{drawing.Request.Letter, reading.Letter}];
    // Among other characters of its own kind a bar or ring takes that
    // kind's twin (ReadByWord), but a digit read with confidence stays one.
    const int twin = TwinOfKind(reading.Letter, kindOf);
    const bool digitOrNot = (Characters[reading.Letter].Kind == CharacterKind::Digit) != (kindOf == CharacterKind::Digit);
    // Where one of the two is a digit and the other is not, the twin counts only below confidence
    // 50.
    const bool inWords = right || (twin == drawing.Request.Letter && !(digitOrNot && score.Confidence >= 50));
    figures.InWords.Kinds[static_cast<std::size_t>(drawing.Request.Kind)].Total += 1;
    figures.InWords.Kinds[static_cast<std::size_t>(drawing.Request.Kind)].Right += inWords ? 1 : 0;
    const auto kind = static_cast<std::size_t>(drawing.Request.Kind);
    for (ByKind* tally : {&figures.Overall, &figures.BySize[drawing.Request.PixelsPerEm],
                          &figures.ByLetter[static_cast<std::size_t>(drawing.Request.Letter)]}) {
      tally->Kinds[kind].Total += 1;
      tally->Kinds[kind].Right += right ? 1 : 0;
    }
    Count& band = figures.Bands[BandOf(score.Confidence)];
    band.Total += 1;
    band.Right += right ? 1 : 0;
    figures.Rejected += score.Rejected ? 1 : 0;
    if (right) figures.RightDistances.push_back(reading.SquaredDistance / model.Features());
    if (!right) figures.WrongMargins.push_back(reading.Score - reading.SecondScore);
  }
  return figures;
}
