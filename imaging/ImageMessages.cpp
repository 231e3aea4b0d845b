/*
 * Builds the one-line texts for files and pages the reader refuses, with format names taken from
 * ImageFormatName. The page-limit text also works out, through PageWithinLimit, whether the page's
 * size lets --fit help, and suggests the option only then.
 */
#include "imaging/ImageMessages.h"

#include <algorithm>

#include "core/Limits.h"
#include "imaging/PageLimits.h"

std::string InvalidImageMessage(ImageFormat format) {
  return std::string("not a readable ") + ImageFormatName(format) + " image";
}

std::string TruncatedImageMessage(ImageFormat format) {
  return std::string("truncated ") + ImageFormatName(format) + " image";
}

std::string UnsupportedImageMessage(ImageFormat format, const std::string& feature) {
  return std::string(ImageFormatName(format)) + " image with " + feature + ", which the reader does not read";
}

std::string PageOverLimitMessage(int width, int height, bool fit) {
  const std::string size = "page is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, ";
  const bool fitTakes = PageWithinLimit(width, height, true);
  // --fit scales the longer side to MaxImageSide: the shorter must keep a pixel.
  const bool fitKeeps = static_cast<long long>(std::min(width, height)) * MaxImageSide >= std::max(width, height);
  // Meaningful only when one of the two tests failed: 30000 x 10 is within the --fit bounds, but
  // with MaxImageSide at 2000, 10 * 2000 is less than 30000, so the page is too narrow.
  const std::string beyondFit = !fitTakes ? "more than --fit scales down (64 million pixels, 32768 a side)"
                                          : "too narrow for --fit: scaled down it would be less than a pixel across";
  if (fit) return size + beyondFit;
  const std::string over = "over the reader's limit of " + std::to_string(MaxPageSide) + " x " + std::to_string(MaxPageSide);
  if (!fitTakes || !fitKeeps) return size + over + ", and " + beyondFit;
  return size + over + "; --fit scales pages of up to 64 million pixels down to 2000 x 2000";
}
