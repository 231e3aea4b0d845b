// The model file: a fixed header (magic, version, checksum, settings, the
// seven scales, counts), the face names, then the points as little-endian
// floats and a letter byte each. The checksum covers everything after it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "recognition/refined/RefinedModel.h"

inline constexpr std::uint32_t ModelFileVersion = 1;

// Every refusal of a model file; what() is one line naming the file.
class ModelFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// SerializeModel(model): the file's bytes; equal models give equal bytes.
std::vector<std::uint8_t> SerializeModel(const RefinedModel& model);

// ParseModel(bytes, name): the model, or ModelFileError with name in it:
//   "<name> is not a model file"                     wrong magic
//   "<name> is a model file of version N; this program reads version 1"
//   "<name> is truncated"                             shorter than it declares
//   "<name> fails its checksum"                       bytes changed
//   "<name> is damaged: ..."                          checksum fine, contents impossible
// Reads no byte past the buffer and allocates no more than the bytes fill.
RefinedModel ParseModel(const std::vector<std::uint8_t>& bytes, const std::string& name);

// LoadModelFile(path): the file read whole, then ParseModel;
// "Cannot open model file <path>" when it cannot be read.
RefinedModel LoadModelFile(const std::string& path);

// WriteModelFile(path, model): ModelFileError when it cannot be written.
void WriteModelFile(const std::string& path, const RefinedModel& model);
