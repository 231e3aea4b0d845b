// Opening a file to read it once, whatever it is: a FIFO, a terminal or a
// device may never deliver, and opening or reading it would wait for ever.
#pragma once

#include <string>

// What a FIFO, device or socket has to deliver its first byte in.
inline constexpr int InputWaitSeconds = 5;

// OpenInput(path)
// A descriptor open for reading (blocking, close-on-exec), or -1 with errno
// set. Opening never waits for a writer; a file that is not a regular file
// or a folder must have something to read (or its end) within
// InputWaitSeconds, else -1 with errno ETIMEDOUT. A writer that starts and
// then stalls is not timed.
int OpenInput(const std::string& path);

// NothingCameMessage(): the end of the line for such a file, after its name.
std::string NothingCameMessage();
