/*
 * Resolves the running program's own path through /proc and reads the note beside it.
 */
#include "reader/CheckoutAssets.h"

#include <filesystem>
#include <fstream>
#include <system_error>

std::string CheckoutAssets() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed || self.empty()) return "";
  std::ifstream note(self.parent_path() / CheckoutAssetsNote);
  std::string folder;
  // An empty first line gives "" too, just like a missing note.
  if (!note || !std::getline(note, folder)) return "";
  return folder;
}
