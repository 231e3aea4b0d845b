// libFuzzer target for the default reading: bytes in any format the reader
// takes -> decoding and preparation -> marks -> the page stage, scoring
// with the committed model -> text, JSON and hOCR. Every error the read can
// report is a correct outcome; a crash, a sanitizer report or a broken
// promise (see DefaultRead.h) is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/DefaultRead.h"
#include "recognition/refined/ModelFile.h"

namespace {

const LetterModel& Model() {
  static const LetterModel model =
      LoadModelFile((std::filesystem::path(ZERDALI_SOURCE_DIR) / "assets" / "model" / "faces.zmodel").string());
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Model();
  QuietImagingLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadBytesTheDefaultWay(data, size, Model());
  return 0;
}
