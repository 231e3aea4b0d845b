// What the reader did to a page before the read, as the outputs say it.
#pragma once

#include <string>

#include "imaging/PagePreparation.h"

// PageReportJson(prepared)
// The members added to a page's JSON object, each with its leading comma:
// "binarize" (the method), "threshold" (the grey level, absent where it
// varies over the page), "skew_degrees" (as found, when the page was
// measured), "turned" and "scale" (read pixels per page pixel, when
// scaled). Empty for a page read as decoded.
std::string PageReportJson(const PreparedPage& prepared);

// PageReportText(prepared)
// The same in words for --verbose and hOCR, e.g. "binarize otsu; threshold
// 131; skew 1.20 turned"; empty for a page read as decoded.
std::string PageReportText(const PreparedPage& prepared);
