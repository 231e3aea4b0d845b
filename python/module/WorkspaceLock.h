// The one recognition workspace is program-wide, so the module lets one read
// (or template load) use it at a time, whatever thread Python calls from.
#pragma once

#include <mutex>

// WorkspaceMutex(): held for the whole of every workspace use, with the GIL
// released first so that other Python threads run meanwhile.
std::mutex& WorkspaceMutex();
