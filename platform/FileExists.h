#pragma once

#include <string>

// FileExists(name)
// True only for an existing regular file (or a link to one): never for a
// directory, and never for the empty name.
bool FileExists(const std::string& name);
