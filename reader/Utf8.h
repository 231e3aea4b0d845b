// Well-formed UTF-8, for the output formats that must carry file names
// (JSON, XML) and may not carry arbitrary bytes.
#pragma once

#include <cstddef>
#include <string_view>

// Utf8SequenceLength(text, at)
// Length of the well-formed UTF-8 sequence starting at text[at], or 0: no
// overlong forms, no surrogates, nothing above U+10FFFF. at < text.size().
// Example: ("\xC3\xA7", 0) is 2; ("\xC0\xAF", 0) is 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// The replacement character U+FFFD, for bytes that are not UTF-8.
inline constexpr const char* Utf8Replacement = "\xEF\xBF\xBD";
