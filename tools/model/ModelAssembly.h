// From drawings to a model: every face's sums merged into the base
// model's, the factors derived, and the held-out figures of the faces
// drawn now, as drawn and with strokes 1 px bolder and thinner.
#pragma once

#include <vector>

#include "recognition/refined/LetterModel.h"
#include "tools/model/FaceRenderings.h"
#include "tools/model/FiguresReport.h"

struct AssembledModel {
  LetterModel Model;
  NamedFigures Figures;  // per face drawn now
  NamedFigures Bolder;
  NamedFigures Thinner;
};

// AssembleModel(base, faces): base's sums (empty for a new model) plus
// every face's, factors derived from the total. The sums are whole
// numbers, so a face added later gives the same model as a first build
// that had it, bit for bit.
AssembledModel AssembleModel(const LetterModel& base, const std::vector<FaceDrawings>& faces);

// MeasureFaces(model, faces): the figures of faces read by model, for
// faces that stay outside it.
AssembledModel MeasureFaces(const LetterModel& model, const std::vector<FaceDrawings>& faces);
