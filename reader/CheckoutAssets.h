// Where a program that was never installed finds its templates and model:
// the assets/ folder of the checkout its build tree was made from.
#pragma once

#include <string>

// CheckoutAssetsNote: the file the build writes beside zerdali-read at
// configure time, holding the checkout's assets folder on its first line.
// Installing copies the program, never the note, so only a program run
// where it was built finds one.
inline constexpr const char* CheckoutAssetsNote = "zerdali-read.checkout";

// CheckoutAssets(): the folder the note beside the running program names;
// "" when there is no note (an installed or copied program) or the
// program's own path cannot be read.
// Example: build/reader/zerdali-read of a checkout in ~/z: "~/z/assets".
std::string CheckoutAssets();
