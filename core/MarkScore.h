// What the refined classifier makes of one mark, in a form the page stage
// can ask for any set of pixels: a whole mark, a part cut from it, or two
// marks joined. The page stage knows nothing of the classifier's features;
// it compares these scores only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A mark's own pixels: Width x Height, row-major, 1 where the mark has ink
// and 0 elsewhere (another mark's ink inside the box is 0).
struct MarkPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Ink;
};

struct MarkScore {
  std::uint8_t Letter = 0;  // 0 = 'A' .. 25 = 'Z'
  double Score = 0;         // how well the best letter fits; higher is better,
                            // comparable between marks of one page
  double Confidence = 0;    // 0..100
  bool Rejected = false;    // far from every letter: not a capital letter
};

// The one function the page stage scores marks through.
using MarkScorer = std::function<MarkScore(const MarkPixels&)>;
