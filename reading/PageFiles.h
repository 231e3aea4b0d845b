// The page files the front-ends name: a path, or "-" for standard input,
// which is read once for the whole run however often it is named.
#pragma once

#include <cstddef>
#include <string>

#include "imaging/PageLoad.h"

// StdinName: the file name that stands for standard input.
inline constexpr const char* StdinName = "-";

// ReadStandardInputOnce(fit, uses)
// Reads standard input now (ReadInput), keeping the page or the error for
// every later "-": standard input is read once however often "-" is named
// and whichever worker reads it. uses: how many "-" there are; the last to
// read it takes the page instead of a copy. Call before the workers start.
void ReadStandardInputOnce(bool fit, std::size_t uses = 2);

// OpenPageFile(file, fit, greyBmp)
// PageFile(file, fit, greyBmp), or for "-" standard input's page as
// ReadStandardInputOnce kept it (reading it now when that has not run; a
// BMP there stays the window's bitmap, shared by every "-").
// Errors: PageFile's; for "-" the error standard input's read gave, or
// EmptyFileMessage once the last "-" took the page.
PageFile OpenPageFile(const std::string& file, bool fit, bool greyBmp = false);
