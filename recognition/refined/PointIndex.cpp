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
  // The k-th best rounded up to float, for the float filter.
  float WorstRough() const {
    if (Count < Capacity) return INFINITY;
    const float rounded = static_cast<float>(Squared[Count - 1]);
    return rounded < Squared[Count - 1] ? std::nextafter(rounded, INFINITY) : rounded;
  }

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
  if (end - begin <= LeafSize) return;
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
  // Ties in the coordinate are broken by letter; what is still equal may
  // land on either side, which changes no distance the search finds.
  std::nth_element(nodes_.begin() + static_cast<std::ptrdiff_t>(begin), nodes_.begin() + static_cast<std::ptrdiff_t>(middle),
                   nodes_.begin() + static_cast<std::ptrdiff_t>(end), [split](const Node& a, const Node& b) {
                     if (a.At[split] != b.At[split]) return a.At[split] < b.At[split];
                     return a.Letter < b.Letter;
                   });
  nodes_[middle].SplitDimension = static_cast<std::uint8_t>(split);
  Build(begin, middle);
  Build(middle + 1, end);
}

// The classic incremental search: offsets[d] is how far the query lies
// outside the current subtree's cell along d, rectSquared their squared
// sum, so a far side is skipped as soon as its whole cell is further than
// the k-th best. Distances are first measured in float, which the compiler
// can do several lanes at a time; only a point that float puts within a
// safe margin of the k-th best is measured again in extended precision,
// and that measure alone decides. The margin is far wider than float's
// rounding, so the float pass never drops a point extended would keep.
constexpr float FilterMargin = 1.001f;

void PointIndex::Search(const ScaledPoint& query, std::size_t begin, std::size_t end, float rectSquared,
                        float* offsets, void* bestList) const {
  BestList& best = *static_cast<BestList*>(bestList);
  const auto consider = [&](const Node& node) {
    float rough = 0;
    for (std::size_t d = 0; d < 7; ++d) {
      const float diff = query[d] - node.At[d];
      rough += diff * diff;
    }
    if (rough > best.WorstRough() * FilterMargin) return;
    Extended squared = 0;
    for (std::size_t d = 0; d < 7; ++d) {
      const Extended diff = static_cast<Extended>(query[d]) - node.At[d];
      squared += diff * diff;
    }
    best.Offer(squared, node.Letter);
  };
  while (begin < end) {
    if (end - begin <= LeafSize) {
      for (std::size_t i = begin; i < end; ++i) consider(nodes_[i]);
      return;
    }
    const std::size_t middle = (begin + end) / 2;
    const Node& node = nodes_[middle];
    consider(node);
    const std::size_t split = node.SplitDimension;
    const float plane = query[split] - node.At[split];
    const float saved = offsets[split];
    const float farRect = rectSquared - saved * saved + plane * plane;
    if (plane < 0) {
      Search(query, begin, middle, rectSquared, offsets, bestList);
      begin = middle + 1;
    } else {
      Search(query, middle + 1, end, rectSquared, offsets, bestList);
      end = middle;
    }
    if (farRect > best.WorstRough() * FilterMargin) return;
    offsets[split] = plane;
    Search(query, begin, end, farRect, offsets, bestList);
    offsets[split] = saved;
    return;
  }
}

int PointIndex::Nearest(const ScaledPoint& query, int k, Neighbour* out) const {
  BestList best(std::clamp(std::min(k, static_cast<int>(nodes_.size())), 1, static_cast<int>(MaxNeighbours)));
  float offsets[7] = {};
  Search(query, 0, nodes_.size(), 0, offsets, &best);
  for (int i = 0; i < best.Count; ++i) {
    out[i] = Neighbour{static_cast<float>(sqrtl(best.Squared[i])), best.Letters[i]};
  }
  return best.Count;
}
