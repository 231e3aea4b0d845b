// The points the template search works on: training renderings and the
// candidate bitmaps of each letter, by their seven invariants.
#pragma once

#include <array>
#include <cstddef>

using Point7 = std::array<double, 7>;

// One training rendering: its invariants, true letter and renderer kind.
// Weight makes every kind count alike (1 / renderings of that kind).
struct TrainingPoint {
  Point7 Phi{};
  Point7 Eta{};
  int Letter = 0;
  double Weight = 1.0;
  int Kind = 0;  // a RendererKind's index, for the per-kind floor
};

// One candidate bitmap of a letter, known by its place in that letter's
// pool (the caller keeps the bitmaps).
struct Candidate {
  Point7 Phi{};
  std::size_t Source = 0;
};
