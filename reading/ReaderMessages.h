// The words the reader and the module give for a failure of the read
// stages, which speak the window's Turkish.
#pragma once

#include <string>

// The reader's own message for a page of more marks than the window labels.
inline constexpr const char* TooManyMarksMessage = "more than 2999 separate marks on the page";

// ReaderMessage(message)
// The reader's words for a message of the read stages: the window's
// Turkish texts become the reader's English ones (a page too large named
// with WorkImage's size); others pass unchanged, so the mapping may be
// applied twice.
std::string ReaderMessage(const std::string& message);
