// Files the reader does not read, named from their first bytes, so that the
// message says what a file is rather than that it is not a bitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// UnreadFileMessage(head, size)
// For the first size bytes of a file of no format the reader decodes: "not
// an image file (PostScript)" for a document (PostScript, SVG, plain text),
// "a format the reader does not read (PAM)" for an image format it does not
// take (PAM, PFM, HEIF, AVIF), and "not an image file the reader knows"
// for bytes that match nothing.
// Example: "%!PS-Adobe-3.0 ..." -> "not an image file (PostScript)".
std::string UnreadFileMessage(const std::uint8_t* head, std::size_t size);
