// A k-d tree over the model's scaled points: the k nearest stored points
// of a query without looking at most of them.
#pragma once

#include <cstdint>
#include <vector>

#include "recognition/refined/InvariantScale.h"
#include "recognition/refined/RefinedModel.h"

struct Neighbour {
  float Distance = 0;  // Euclidean, in scaled coordinates
  std::uint8_t Letter = 0;
};

class PointIndex {
 public:
  // Scales every point of the model and builds the tree; the model's
  // points must be non-empty (the model file guarantees it).
  explicit PointIndex(const RefinedModel& model);

  const RefinedModel& Model() const { return model_; }

  // Nearest(query, k, out): the k (<= MaxNeighbours, <= points) nearest,
  // nearest first; of equal distances the lower letter comes first.
  // Returns how many were written.
  int Nearest(const ScaledPoint& query, int k, Neighbour* out) const;

 private:
  struct Node {
    ScaledPoint At;
    std::uint8_t Letter;
    std::uint8_t SplitDimension;
  };
  void Build(std::size_t begin, std::size_t end);
  void Search(const ScaledPoint& query, std::size_t begin, std::size_t end, float rectSquared, float* offsets,
              void* bestList) const;

  RefinedModel model_;
  // Subtree [begin, end) has its splitting node at the middle, (begin+end)/2;
  // one of at most LeafSize nodes is a leaf, searched point by point.
  static constexpr std::size_t LeafSize = 8;
  std::vector<Node> nodes_;
};
