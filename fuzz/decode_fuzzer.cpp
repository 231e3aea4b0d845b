// libFuzzer target for one decoding path of the reader: the bytes handed to
// the decoder of ZERDALI_FUZZ_FORMAT (an ImageFormat name) as they are, the
// pages decoded and prepared. Built once per format (tiff_fuzzer,
// png_fuzzer, ...), each with its seeds in fuzz/corpus-<format>/.
#include <cstddef>
#include <cstdint>

#include "fuzz/DecodePath.h"

#ifndef ZERDALI_FUZZ_FORMAT
#error "ZERDALI_FUZZ_FORMAT: the ImageFormat this target decodes"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietImagingLibrary();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DecodeAs(ImageFormat::ZERDALI_FUZZ_FORMAT, data, size);
  return 0;
}
