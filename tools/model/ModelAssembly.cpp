/*
 * Builds a model from summed drawings and then measures it. Summed copies the base, merges each
 * face's sums into it class by class and derives the factors. AssembleModel hands that model to
 * MeasureFaces and, when asked, sums again once per face with that face left out. Each list of
 * figures keeps the order of the faces.
 */
#include "tools/model/ModelAssembly.h"

#include "recognition/refined/ModelFactors.h"
#include "tools/model/HeldOutFigures.h"

namespace {

LetterModel Summed(const LetterModel& base, const std::vector<FaceDrawings>& faces, std::size_t without) {
  LetterModel model = base;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    if (f == without) continue;
    model.Faces.push_back(faces[f].Name);
    for (int c = 0; c < ClassCount; ++c) {
      MergeSums(model.Sums[static_cast<std::size_t>(c)], faces[f].Training[static_cast<std::size_t>(c)]);
    }
  }
  // The factors come from the finished sums, so this follows the last merge.
  DeriveFactors(model);
  return model;
}

}  // namespace

AssembledModel MeasureFaces(const LetterModel& model, const std::vector<FaceDrawings>& faces) {
  AssembledModel out;
  out.Model = model;
  for (const FaceDrawings& face : faces) {
    out.Figures.emplace_back(face.Name, MeasureFace(model, face.HeldOut, LineKind::Capitals));
    out.Mixed.emplace_back(face.Name, MeasureFace(model, face.HeldOut, LineKind::Mixed));
    out.Bolder.emplace_back(face.Name, MeasureFace(model, face.HeldOutBolder));
    out.Thinner.emplace_back(face.Name, MeasureFace(model, face.HeldOutThinner));
  }
  return out;
}

AssembledModel AssembleModel(const LetterModel& base, const std::vector<FaceDrawings>& faces, bool leaveOut) {
  // faces.size() matches no index, so no face is skipped.
  AssembledModel out = MeasureFaces(Summed(base, faces, faces.size()), faces);
  // With one face in all, leaving it out would leave none to read with.
  if (!leaveOut || faces.size() + base.Faces.size() < 2) return out;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const LetterModel without = Summed(base, faces, f);
    out.LeftOut.emplace_back(faces[f].Name, MeasureFace(without, faces[f].HeldOut, LineKind::Capitals));
    out.MixedLeftOut.emplace_back(faces[f].Name, MeasureFace(without, faces[f].HeldOut, LineKind::Mixed));
  }
  return out;
}
