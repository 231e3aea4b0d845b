// From drawings to a model: the scale over every stored drawing, the
// thinning, k measured on the held-out drawings (or kept when adding), the
// half-confidence distance, and the held-out figures of the faces drawn.
#pragma once

#include <vector>

#include "recognition/refined/RefinedModel.h"
#include "tools/model/FaceRenderings.h"
#include "tools/model/FiguresReport.h"

struct AssembledModel {
  RefinedModel Model;
  NamedFigures Figures;  // per face drawn now, with the model's k
};

// AssembleModel(base, points, faces, cell, neighbours, adding): base gives
// the face names and, when adding, the scale, k and the half-confidence
// distance (base's own points, first in points, are all kept then);
// points are every drawing to store (base's and the faces'); neighbours 0
// measures k on the faces' held-out drawings (1, 3 or 5; a larger k must
// gain half a point). The same inputs give the same model, bit for bit.
AssembledModel AssembleModel(const RefinedModel& base, const std::vector<StoredPoint>& points,
                             const std::vector<FaceDrawings>& faces, float cell, int neighbours, bool adding);
