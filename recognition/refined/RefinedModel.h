// The refined reading's model: many drawings of each letter, each kept as
// the seven invariants the program computed for it, and the per-dimension
// scale the comparison divides by.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct StoredPoint {
  std::array<float, 7> Phi{};  // phi1..phi7 as computed for the drawing
  std::uint8_t Letter = 0;     // 0 = 'A' .. 25 = 'Z'
  bool operator==(const StoredPoint&) const = default;
};

struct RefinedModel {
  std::array<float, 7> Scale{1, 1, 1, 1, 1, 1, 1};  // spread of each transformed invariant
  std::uint32_t Neighbours = 1;    // k of the distance-weighted vote; 1 = nearest point
  float HalfConfidenceDistance = 1.0f;  // the distance that gets confidence 50
  std::vector<std::string> Faces;  // names of the faces drawn, in the order added
  std::vector<StoredPoint> Points;
  bool operator==(const RefinedModel&) const = default;
};

inline constexpr std::uint32_t MaxNeighbours = 8;
