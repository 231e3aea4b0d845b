// What the reader says about a file it cannot read: which format it is and
// why, in one line.
#pragma once

#include <string>

#include "imaging/ImageFormat.h"

// InvalidImageMessage(format): "not a readable png image": the header or
// the data do not hold together.
std::string InvalidImageMessage(ImageFormat format);

// TruncatedImageMessage(format): "truncated jpeg image": the file ends
// before the data its header declares.
std::string TruncatedImageMessage(ImageFormat format);

// UnsupportedImageMessage(format, feature): "tiff image with separate
// colour planes, which the reader does not read": a valid file using a
// feature the decoder lacks.
std::string UnsupportedImageMessage(ImageFormat format, const std::string& feature);

// PageOverLimitMessage(width, height, fit): a declared size the reader
// refuses before decoding.
std::string PageOverLimitMessage(int width, int height, bool fit);
