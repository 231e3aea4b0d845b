// libFuzzer target for the batch reader's whole read: bytes in any format
// the reader takes -> decoding -> black and white, straightening -> the
// window's read. Every error the read can report is a correct outcome; a
// crash, a sanitizer report or a broken workspace rule is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/ReaderWholeRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LoadTemplatesFrom(std::filesystem::path(ZERDALI_SOURCE_DIR) / "assets" / "templates");
  QuietImagingLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadFileBytesWholly(data, size);
  return 0;
}
