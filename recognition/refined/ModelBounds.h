// What a model file may hold beyond its format: a file of a model's size,
// sums that its drawings can give, and factors of a model's magnitudes. The
// checksum finds changed bytes; these find a file made or changed to pass
// it, before a sum overflows or a factor reads every mark as a reject.
#pragma once

#include <cstdint>
#include <string>

#include "recognition/refined/LetterModel.h"

// No model file is larger: a model of the largest grid and a few hundred
// faces' names is a few megabytes.
inline constexpr std::uint64_t MaxModelFileBytes = std::uint64_t{64} << 20;

// Factors of a model stay within a few hundred; a number past this is no
// model's, however trained.
inline constexpr float MaxFactorMagnitude = 1e6f;

// CheckModelPath(path): ModelFileError unless path names a regular file of
// at most MaxModelFileBytes, found without opening it (a FIFO would block,
// a folder would read as a huge file):
//   "Model file DIR is a folder, not a model file"
//   "Model file PATH is not a regular file (a FIFO, a device or a socket)"
//   "Model file PATH is N bytes, more than any model file (at most M)"
// and "Cannot open model file PATH" when it is not there.
void CheckModelPath(const std::string& path);

// CheckModelBounds(model, name): ModelFileError "<name> is damaged: ..."
// naming the letter, unless each letter's sums are what its Count drawings
// can give (each feature within +-FeatureLimit: |Sum| <= Count * 2^19,
// |Scatter| <= Count * 2^38, its squares not negative; so below 2^62 and
// safe to merge) and every factor is finite and within MaxFactorMagnitude.
void CheckModelBounds(const LetterModel& model, const std::string& name);
