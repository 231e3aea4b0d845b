// The template look-up order of the batch reader. The window always reads
// its templates from its working directory; the reader, run from anywhere,
// also knows its own installed folder, and the build tree's program the
// checkout it was built from.
#include "reader/TemplateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/Limits.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/FileExists.h"
#include "reader/CheckoutAssets.h"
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
  const std::string checkout = CheckoutAssets();
  if (!checkout.empty()) return {(std::filesystem::path(checkout) / "templates").string(), CheckoutRule};
  const std::string installed = InstalledTemplateFolder();
  // Without /proc the current directory is the one folder left; its load
  // fails with the usual "Cannot open file arial36_0.bmp".
  if (installed.empty()) return {".", "current directory"};
  return {installed, "installed"};
}

std::string TemplateFailure(const std::string& folder, const std::string& message) {
  // The window's load names no file beyond a missing one; trying each file
  // again is cheap next to a run that cannot start.
  for (int index = 0; index < TemplateCount; ++index) {
    const std::string path = (std::filesystem::path(folder) / TemplateFileName(index)).string();
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    const int reason = descriptor < 0 ? errno : ::fstat(descriptor, &status) != 0 ? errno
                                                : S_ISDIR(status.st_mode)          ? EISDIR
                                                                                   : 0;
    if (descriptor >= 0) ::close(descriptor);
    if (reason != 0) return "Cannot open file " + path + ": " + std::strerror(reason);
    try {
      TBitmap().LoadFromFile(path);
    } catch (const Exception& error) {
      return path + ": " + error.Message();
    }
  }
  return folder + ": " + message;
}
