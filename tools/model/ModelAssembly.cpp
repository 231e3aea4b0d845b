/*
 * Merges the faces' letter sums into a copy of the base model, derives its factors once from the
 * totals, then measures the held-out drawings.
 */
#include "tools/model/ModelAssembly.h"

#include "recognition/refined/ModelFactors.h"
#include "tools/model/HeldOutFigures.h"

AssembledModel MeasureFaces(const LetterModel& model, const std::vector<FaceDrawings>& faces) {
  AssembledModel out;
  out.Model = model;
  // The three lists grow in step, so one index means the same face in each.
  for (const FaceDrawings& face : faces) {
    out.Figures.emplace_back(face.Name, MeasureFace(model, face.HeldOut));
    out.Bolder.emplace_back(face.Name, MeasureFace(model, face.HeldOutBolder));
    out.Thinner.emplace_back(face.Name, MeasureFace(model, face.HeldOutThinner));
  }
  return out;
}

AssembledModel AssembleModel(const LetterModel& base, const std::vector<FaceDrawings>& faces) {
  LetterModel model = base;
  for (const FaceDrawings& face : faces) {
    model.Faces.push_back(face.Name);
    for (int letter = 0; letter < LetterCount; ++letter) {
      MergeSums(model.Sums[static_cast<std::size_t>(letter)], face.Training[static_cast<std::size_t>(letter)]);
    }
  }
  // Must follow the last merge and precede measuring.
  DeriveFactors(model);
  return MeasureFaces(model, faces);
}
