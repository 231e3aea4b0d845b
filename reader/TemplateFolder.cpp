// The template look-up order of the batch reader. The window always reads
// its templates from its working directory; the reader, run from anywhere,
// also knows its own installed folder.
#include "reader/TemplateFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/FileExists.h"
#include "recognition/Recognition.h"

#ifndef ZERDALI_INSTALLED_TEMPLATES
#error "ZERDALI_INSTALLED_TEMPLATES: the templates folder relative to the binaries' folder"
#endif

std::string InstalledTemplateFolder() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed || self.empty()) return "";
  return (self.parent_path() / ZERDALI_INSTALLED_TEMPLATES).lexically_normal().string();
}

TemplateFolder ChooseTemplateFolder(const std::string& option) {
  if (!option.empty()) return {option, "--templates"};
  const char* environment = std::getenv("ZERDALI_TEMPLATES");
  if (environment != nullptr && *environment != '\0') return {environment, "ZERDALI_TEMPLATES"};
  if (FileExists(TemplateFileName(0))) return {".", "current directory"};
  const std::string installed = InstalledTemplateFolder();
  // Without /proc the current directory is the one folder left; its load
  // fails with the usual "Cannot open file arial36_0.bmp".
  if (installed.empty()) return {".", "current directory"};
  return {installed, "installed"};
}
