// libFuzzer target for the fast sums of ComputeWindowInvariants: the input
// bytes make a bitmap and a scan window (MakeHuWindowCase), and the fast
// call must store exactly what ComputeWindowInvariantsExtended stores, bit
// for bit, or raise the same error and write no slot. Any difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/HuWindowCase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const HuWindowCase c = MakeHuWindowCase(data, size);
  HuFastPathReport report;
  const std::string difference = HuRouteDifference(c.Image, c.Window, report);
  if (!difference.empty()) {
    std::fprintf(stderr, "window %d..%d x %d..%d of %d x %d: %s\n", c.Window.Left, c.Window.Right, c.Window.Top,
                 c.Window.Bottom, c.Image.Width(), c.Image.Height(), difference.c_str());
    std::abort();
  }
  return 0;
}
