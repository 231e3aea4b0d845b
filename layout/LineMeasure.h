// What the steps of one line measure against: its letter height and how
// far apart the classifier's scores of its page lie.
#pragma once

#include <cstdint>

struct LineMeasure {
  std::int32_t LetterHeight = 1;  // the line's core height
  double ScoreSpread = 0;         // the page's typical distance of a score from the median
  double MedianScore = 0;         // the page's median score of a whole mark
};
