#include "tools/model/ModelAssembly.h"

#include <algorithm>
#include <cstdio>

#include "recognition/refined/PointIndex.h"
#include "tools/model/HeldOutFigures.h"
#include "tools/model/ModelScale.h"
#include "tools/model/Thinning.h"

namespace {

// What a larger k must add to the held-out share to be chosen: its search
// costs several times the nearest point's, and the speed goal is tight.
constexpr double LargerNeighbourGain = 0.005;

double MeanBalanced(const PointIndex& index, const std::vector<FaceDrawings>& faces, int k) {
  double sum = 0;
  for (const FaceDrawings& face : faces) sum += MeasureFace(index, face.HeldOut, k).Overall.Balanced();
  return faces.empty() ? 0 : sum / static_cast<double>(faces.size());
}

}  // namespace

AssembledModel AssembleModel(const RefinedModel& base, const std::vector<StoredPoint>& points,
                             const std::vector<FaceDrawings>& faces, float cell, int neighbours, bool adding) {
  AssembledModel out;
  RefinedModel& model = out.Model;
  model = base;
  // Adding keeps the model's scale: its drawings then fall in the cells
  // they were thinned in, so none of them is lost to the new face.
  model.Scale = adding ? base.Scale : SpreadScale(points);
  model.Points = ThinOnGrid(points, model.Scale, cell);
  std::fprintf(stderr, "%zu drawings, %zu kept after thinning\n", points.size(), model.Points.size());

  const PointIndex index(model);
  int k = neighbours;
  if (k == 0 && adding) k = static_cast<int>(base.Neighbours);
  if (k == 0) {
    double best = -1;
    for (int candidate : {1, 3, 5}) {
      const double share = MeanBalanced(index, faces, candidate);
      std::fprintf(stderr, "k = %d: %.2f %% held-out, faces alike\n", candidate, 100.0 * share);
      if (best < 0 || share > best + LargerNeighbourGain) {
        best = share;
        k = candidate;
      }
    }
  }
  model.Neighbours = static_cast<std::uint32_t>(k);

  std::vector<float> distances;
  for (const FaceDrawings& face : faces) {
    out.Figures.emplace_back(face.Name, MeasureFace(index, face.HeldOut, k));
    const std::vector<float>& right = out.Figures.back().second.RightDistances;
    distances.insert(distances.end(), right.begin(), right.end());
  }
  // Half confidence at the 90th percentile of the distances of correct
  // readings: most right letters read above 50, far-off marks well below.
  if (!adding && !distances.empty()) {
    std::sort(distances.begin(), distances.end());
    model.HalfConfidenceDistance = std::max(distances[distances.size() * 9 / 10], 1e-3f);
  }
  return out;
}
