// The model file parser on raw bytes, as the reader meets a model file it
// was told to load. Each input is tried as it came and again with its
// checksum made right, so that mutations get past the checksum to the
// checks of the contents. Shared by the libFuzzer target model_fuzzer and
// the replay of its seeds in the normal test run.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "recognition/refined/Crc32.h"
#include "recognition/refined/MarkScoring.h"
#include "recognition/refined/ModelFile.h"

// Where the file keeps its checksum, over every byte after it.
inline constexpr std::size_t ModelChecksumAt = 12;

// WithChecksumMadeRight(bytes): bytes with the checksum the contents need.
inline std::vector<std::uint8_t> WithChecksumMadeRight(std::vector<std::uint8_t> bytes) {
  if (bytes.size() < ModelChecksumAt + 4) return bytes;
  const std::uint32_t sum = Crc32(bytes.data() + ModelChecksumAt + 4, bytes.size() - ModelChecksumAt - 4);
  for (std::size_t i = 0; i < 4; ++i) bytes[ModelChecksumAt + i] = static_cast<std::uint8_t>(sum >> (8 * i));
  return bytes;
}

struct ModelParseOutcome {
  std::string Refusal;    // ParseModel's message, or "" when the model was taken
  MarkScore Plus;         // a plus sign scored by the model taken
};

// ParseModelBytes(bytes)
// ParseModel's answer. Either a refusal naming the file, or a model that
// writes back to the very bytes it came from and scores a mark with a
// letter of the alphabet and a confidence within 0..100; anything else
// aborts.
inline ModelParseOutcome ParseModelBytes(const std::vector<std::uint8_t>& bytes) {
  ModelParseOutcome outcome;
  LetterModel model;
  try {
    model = ParseModel(bytes, "fuzzed.zmodel");
  } catch (const ModelFileError& error) {
    outcome.Refusal = error.what();
    if (outcome.Refusal.rfind("fuzzed.zmodel ", 0) != 0) std::abort();
    return outcome;
  }
  if (SerializeModel(model) != bytes) std::abort();
  MarkPixels plus{5, 5, {0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}};
  outcome.Plus = ScoreMark(model, plus);
  if (outcome.Plus.Class >= ClassCount) std::abort();
  if (!(outcome.Plus.Confidence >= 0 && outcome.Plus.Confidence <= 100)) std::abort();
  return outcome;
}
