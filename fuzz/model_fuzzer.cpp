// libFuzzer target for the model file parser: bytes as they came and with
// their checksum made right -> ParseModel -> a model taken writes back the
// same bytes and scores a mark. A refusal is a correct outcome; a crash, a
// sanitizer report or a broken promise (see ModelParse.h) is a finding.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/ModelParse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  ParseModelBytes(bytes);
  ParseModelBytes(WithChecksumMadeRight(bytes));
  return 0;
}
