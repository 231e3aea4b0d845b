// The model file: a fixed header (magic, version, checksum, grid side,
// feature count, face count), the face names, the character table it was
// drawn for, each class's sums, then the derived factors, all
// little-endian. The checksum covers everything after it.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "recognition/refined/LetterModel.h"

// Version 1 held many drawings per letter; version 2 each capital's sums
// and Gaussian; version 3 every character's, with the line features.
inline constexpr std::uint32_t ModelFileVersion = 3;

// Every refusal of a model file; what() is one line naming the file.
class ModelFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// SerializeModel(model): the file's bytes; equal models give equal bytes.
std::vector<std::uint8_t> SerializeModel(const LetterModel& model);

// ParseModel(bytes, name): the model, or ModelFileError with name in it:
//   "<name> is not a model file"                     wrong magic
//   "<name> is a model file of version N; this program reads version 3"
//   "<name> is drawn for other characters than this program reads"
//   "<name> is truncated"                             shorter than it declares
//   "<name> fails its checksum"                       bytes changed
//   "<name> is damaged: ..."                          checksum fine, contents impossible
// Reads no byte past the buffer and allocates no more than the bytes fill.
LetterModel ParseModel(std::span<const std::uint8_t> bytes, const std::string& name);

// LoadModelFile(path): the file read whole, then ParseModel;
// "Cannot open model file <path>" when it cannot be read.
LetterModel LoadModelFile(const std::string& path);

// WriteModelFile(path, model): ModelFileError when it cannot be written.
void WriteModelFile(const std::string& path, const LetterModel& model);
