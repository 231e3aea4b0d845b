/*
 * Sums each kind's training weight, the divisor that later turns a kind's weight read right into
 * its share.
 */
#include "tools/templates/SearchObjective.h"

SearchObjective MakeObjective(const std::vector<TrainingPoint>& training, const SearchOptions& options) {
  SearchObjective objective;
  objective.floor = options.KindFloor;
  objective.penalty = options.KindFloorPenalty;
  for (const TrainingPoint& point : training) objective.kindMass[static_cast<std::size_t>(point.Kind)] += point.Weight;
  return objective;
}
