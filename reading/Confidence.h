// The confidence the reader's page formats show for a letter: its nearest
// template's distance mapped onto 0 .. 100.
#pragma once

// ConfidenceFromDistance(distance)
// 100 * Scale / (Scale + distance), with Scale = DistanceAtHalfConfidence:
// 100 at distance 0, 50 at the scale, falling towards 0 as the letter is
// further from every template; 0 for a negative or non-number distance.
// Example: distance 0.001 with scale 0.001 gives 50.
double ConfidenceFromDistance(float distance);

// The distance that gets confidence 50.
inline constexpr double DistanceAtHalfConfidence = 0.001;
