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
  NamedFigures Figures;  // per face drawn now, on lines of capitals
  NamedFigures Mixed;    // the same on mixed-case lines
  NamedFigures Bolder;
  NamedFigures Thinner;
  NamedFigures LeftOut;       // each face read by the model without it (AssembleModel only)
  NamedFigures MixedLeftOut;
};

// AssembleModel(base, faces, leaveOut): base's sums (empty for a new model)
// plus every face's, factors derived from the total. The sums are whole
// numbers, so a face added later gives the same model as a first build
// that had it, bit for bit. With leaveOut, each face is also read by the
// model of every sum but its own.
AssembledModel AssembleModel(const LetterModel& base, const std::vector<FaceDrawings>& faces, bool leaveOut = false);

// MeasureFaces(model, faces): the figures of faces read by model, for
// faces that stay outside it.
AssembledModel MeasureFaces(const LetterModel& model, const std::vector<FaceDrawings>& faces);
