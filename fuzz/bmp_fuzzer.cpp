// libFuzzer target for DecodeBmp: any input must either decode to exactly
// width x height pixels or fail with a BmpError; anything else (a crash, a
// sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/BmpDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const DecodedBmp image = DecodeBmp(data, size);
    const std::size_t expected = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
    if (image.Pixels.size() != expected) std::abort();
  } catch (const BmpError&) {
    // refusing a file is a correct outcome
  }
  return 0;
}
