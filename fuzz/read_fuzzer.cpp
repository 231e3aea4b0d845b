// libFuzzer target for the whole read: bytes -> DecodeBmp -> labeling,
// boxes, reading order -> invariants and nearest templates. The templates
// come from assets/templates once, at start-up. Every error the read can
// report is a correct outcome; a crash, a sanitizer report or a broken
// workspace rule (see WholeRead.h) is a finding.
#include <cstddef>
#include <cstdint>

#include "fuzz/WholeRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LoadTemplatesFrom(std::filesystem::path(ZERDALI_SOURCE_DIR) / "assets" / "templates");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadBytesWholly(data, size);
  return 0;
}
