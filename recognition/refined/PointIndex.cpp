#include "recognition/refined/PointIndex.h"

#include <algorithm>
#include <cmath>

#include "core/ExtendedMath.h"

namespace {

// The k best so far, kept sorted; k is small, so insertion is a shift.
struct BestList {
  explicit BestList(int capacity) : Capacity(capacity) {}
  int Capacity;
  int Count = 0;
  Extended Squared[MaxNeighbours] = {};
  std::uint8_t Letters[MaxNeighbours] = {};

  Extended Worst() const { return Count < Capacity ? INFINITY : Squared[Count - 1]; }

  void Offer(Extended squared, std::uint8_t letter) {
    if (Count == Capacity) {
      const Extended worst = Squared[Count - 1];
      if (squared > worst || (squared == worst && letter >= Letters[Count - 1])) return;
      --Count;
    }
    int at = Count;
    while (at > 0 && (Squared[at - 1] > squared || (Squared[at - 1] == squared && Letters[at - 1] > letter))) {
      Squared[at] = Squared[at - 1];
      Letters[at] = Letters[at - 1];
      --at;
    }
    Squared[at] = squared;
    Letters[at] = letter;
    ++Count;
  }
};

}  // namespace

PointIndex::PointIndex(const RefinedModel& model) : model_(model) {
  nodes_.reserve(model_.Points.size());
  for (const StoredPoint& point : model_.Points) {
    HuFeatures features{};
    std::copy(point.Phi.begin(), point.Phi.end(), features.begin() + 1);
    nodes_.push_back(Node{ScalePoint(features, model_.Scale), point.Letter, 0});
  }
  Build(0, nodes_.size());
}

// Splits on the dimension of widest extent at the median; iterative over
// the larger half is not needed: depth is log2 of the point count.
void PointIndex::Build(std::size_t begin, std::size_t end) {
  if (end - begin <= 1) return;
  ScaledPoint low = nodes_[begin].At, high = low;
  for (std::size_t i = begin + 1; i < end; ++i) {
    for (std::size_t d = 0; d < 7; ++d) {
      low[d] = std::min(low[d], nodes_[i].At[d]);
      high[d] = std::max(high[d], nodes_[i].At[d]);
    }
  }
  std::size_t split = 0;
  for (std::size_t d = 1; d < 7; ++d) {
    if (high[d] - low[d] > high[split] - low[split]) split = d;
  }
  const std::size_t middle = (begin + end) / 2;
  // Ties in the coordinate are broken by letter and then by every other
  // coordinate, so the tree does not depend on the sort's whims.
  std::nth_element(nodes_.begin() + static_cast<std::ptrdiff_t>(begin), nodes_.begin() + static_cast<std::ptrdiff_t>(middle),
                   nodes_.begin() + static_cast<std::ptrdiff_t>(end), [split](const Node& a, const Node& b) {
                     if (a.At[split] != b.At[split]) return a.At[split] < b.At[split];
                     if (a.Letter != b.Letter) return a.Letter < b.Letter;
                     return a.At < b.At;
                   });
  nodes_[middle].SplitDimension = static_cast<std::uint8_t>(split);
  Build(begin, middle);
  Build(middle + 1, end);
}

int PointIndex::Nearest(const ScaledPoint& query, int k, Neighbour* out) const {
  BestList best(std::clamp(std::min(k, static_cast<int>(nodes_.size())), 1, static_cast<int>(MaxNeighbours)));
  // Explicit stack of subtrees still to visit with the squared distance of
  // their splitting plane; depth is at most 64 for any size_t count.
  struct Pending {
    std::size_t Begin, End;
    Extended PlaneSquared;
  };
  Pending stack[128];
  int top = 0;
  stack[top++] = Pending{0, nodes_.size(), 0};
  while (top > 0) {
    const Pending job = stack[--top];
    if (job.PlaneSquared > best.Worst()) continue;
    std::size_t begin = job.Begin, end = job.End;
    while (begin < end) {
      const std::size_t middle = (begin + end) / 2;
      const Node& node = nodes_[middle];
      Extended squared = 0;
      for (std::size_t d = 0; d < 7; ++d) {
        const Extended diff = static_cast<Extended>(query[d]) - node.At[d];
        squared += diff * diff;
      }
      best.Offer(squared, node.Letter);
      if (end - begin == 1) break;
      const Extended plane = static_cast<Extended>(query[node.SplitDimension]) - node.At[node.SplitDimension];
      // Descend the near side now, keep the far side for later.
      if (plane < 0) {
        stack[top++] = Pending{middle + 1, end, plane * plane};
        end = middle;
      } else {
        stack[top++] = Pending{begin, middle, plane * plane};
        begin = middle + 1;
      }
    }
  }
  for (int i = 0; i < best.Count; ++i) {
    out[i] = Neighbour{static_cast<float>(sqrtl(best.Squared[i])), best.Letters[i]};
  }
  return best.Count;
}
