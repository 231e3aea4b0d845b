/*
 * Climbs a TemplateAscent to an optimum and nudges it off again. Both functions change the
 * caller's ascent in place, so a Polish after a Kick starts from the kicked set.
 */
#include "tools/templates/LocalSearch.h"

#include <cstdint>

AscentOptimum Polish(TemplateAscent& ascent, const SearchOptions& options) {
  AscentOptimum result;
  while (result.sweeps < options.MaxSweeps) {
    while (result.sweeps < options.MaxSweeps) {
      ++result.sweeps;
      if (!ascent.Sweep()) break;
    }
    if (options.PairCount == 0) break;
    bool moved = false;
    for (const auto& [a, b] : ascent.ConfusedPairs(static_cast<std::size_t>(options.PairCount))) {
      // The |= calls PairMove for every pair, even after one has moved; a plain || would skip the
      // rest.
      moved |= ascent.PairMove(a, b, static_cast<std::size_t>(options.PairCandidates));
    }
    if (!moved) break;
  }
  result.chosen = ascent.Chosen();
  result.score = ascent.Current();
  return result;
}

namespace {

// A value below bound from the generator's raw output: the standard
// distributions differ between libraries, the raw engine does not.
std::size_t Below(std::mt19937_64& random, std::size_t bound) { return static_cast<std::size_t>(random() % bound); }

}  // namespace

void Kick(TemplateAscent& ascent, std::mt19937_64& random) {
  std::array<bool, 26> touched{};
  const std::size_t letters = 2 + Below(random, 3);
  for (std::size_t done = 0; done < letters;) {
    const std::size_t letter = Below(random, 26);
    // A repeated draw does not count towards done, so the letters are distinct.
    if (touched[letter]) continue;
    touched[letter] = true;
    ++done;
    ascent.ChooseRanked(static_cast<int>(letter), 1 + Below(random, 2));
  }
}

std::mt19937_64 RoundGenerator(unsigned seed, int round) {
  // The unsigned product wraps, and adding the round gives each round of one seed a different
  // engine seed.
  return std::mt19937_64(static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(round));
}
