// What the refined classifier makes of one mark, in a form the page stage
// can ask for any set of pixels: a whole mark, a part cut from it, or two
// marks joined. The page stage knows nothing of the classifier's features;
// it compares these scores only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/LineLevels.h"

// A mark's own pixels: Width x Height, row-major, 1 where the mark has ink
// and 0 elsewhere (another mark's ink inside the box is 0); Left and Top
// place pixel (0, 0) on the page.
struct MarkPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Ink;
  int Left = 0;
  int Top = 0;
};

struct MarkScore {
  std::uint8_t Class = 0;   // index into Characters (core/Characters.h)
  double Score = 0;         // how well the best class fits; higher is better,
                            // comparable between marks of one page
  double Confidence = 0;    // 0..100
  bool Rejected = false;    // far from every class: no character read
};

// What the text shows for a mark rejected (no character read), in every
// reading that rejects.
inline constexpr char RejectedCharacter = '~';

// What the page stage scores one line's marks through.
using MarkScorer = std::function<MarkScore(const MarkPixels&)>;

// The page's scorer: a mark and the levels of the line it stands in.
using LineMarkScorer = std::function<MarkScore(const MarkPixels&, const LineLevels&)>;
