// What the steps of one line measure against: its letter height and how
// far apart the classifier's scores of its page lie.
#pragma once

#include <cstdint>

struct LineMeasure {
  std::int32_t LetterHeight = 1;  // the line's core height
  std::int32_t CoreTop = 0;       // the core's rows on the page: where its
  std::int32_t CoreBottom = -1;   // letters stand, tails and hooks below
  double ScoreSpread = 0;         // the page's typical distance of a score from the median
  double MedianScore = 0;         // the page's median score of a whole mark
};
