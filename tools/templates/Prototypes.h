// Where the template search starts: prototypes fitted to the training
// points, and each letter's candidate nearest its prototype.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "tools/templates/SearchPoints.h"

// FitPrototypes(training, steepness, epochs): 26 points in invariant space,
// each the Hu image of normalised central moments (so each is a point a
// shape can have), moved by gradient descent on the GLVQ cost
// sum w * sigmoid(steepness * (d+ - d-) / (d+ + d-)). Steepness 0 returns
// the class means' images.
std::array<Point7, 26> FitPrototypes(const std::vector<TrainingPoint>& training, double steepness, int epochs);

// NearestCandidates(prototypes, pools): for each letter, the place in its
// pool of the candidate nearest its prototype (the first of equals).
std::array<std::size_t, 26> NearestCandidates(const std::array<Point7, 26>& prototypes,
                                              const std::array<std::vector<Candidate>, 26>& pools);
