#include "imaging/ImageMessages.h"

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
  if (fit) return size + "more than --fit scales down (64 million pixels, 32768 a side)";
  return size + "over the reader's limit of " + std::to_string(MaxPageSide) + " x " + std::to_string(MaxPageSide) +
         "; --fit scales pages of up to 64 million pixels down to 2000 x 2000";
}
