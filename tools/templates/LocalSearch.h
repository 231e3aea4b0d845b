// The template search's local search around an optimum: the polish (sweeps,
// then pair moves on the most confused pairs) and the kick that moves a few
// letters away before polishing again.
#pragma once

#include <array>
#include <cstddef>
#include <random>

#include "tools/templates/TemplateAscent.h"

// An ascent's end: the chosen candidates, their score, the sweeps it took.
struct AscentOptimum {
  std::array<std::size_t, 26> chosen{};
  SearchScore score;
  int sweeps = 0;
};

// Polish(ascent, options): sweeps until a sweep changes nothing or the
// sweeps run out, then pair moves on the most confused pairs; again while a
// pair move changes the set (at most options.MaxSweeps sweeps in all).
AscentOptimum Polish(TemplateAscent& ascent, const SearchOptions& options);

// Kick(ascent, random): 2 to 4 distinct random letters, one after the
// other, each moved to its second or third best candidate given the rest: a
// kick small enough that the ascent does not fall back into a far worse
// optimum.
void Kick(TemplateAscent& ascent, std::mt19937_64& random);

// RoundGenerator(seed, round): the generator of one local-search round: its
// own seed, so rounds run side by side kick exactly as they would one after
// the other.
std::mt19937_64 RoundGenerator(unsigned seed, int round);
