/*
 * Asks the file system without throwing: a failed lookup yields false.
 */
#include "platform/FileExists.h"

#include <filesystem>
#include <system_error>

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  std::error_code error;
  return std::filesystem::is_regular_file(name, error);
}
