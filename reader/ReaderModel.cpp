#include "reader/ReaderModel.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "recognition/refined/ModelFile.h"

#ifndef ZERDALI_INSTALLED_MODEL
#error "ZERDALI_INSTALLED_MODEL: the model file relative to the binaries' folder"
#endif

namespace {

std::unique_ptr<LetterModel> Loaded;

}  // namespace

std::string InstalledModelFile() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed || self.empty()) return "";
  return (self.parent_path() / ZERDALI_INSTALLED_MODEL).lexically_normal().string();
}

void LoadReaderModel(const std::string& path) { Loaded = std::make_unique<LetterModel>(LoadModelFile(path)); }

const LetterModel& ReaderModel() {
  if (!Loaded) throw std::logic_error("the refined reading's model is not loaded");
  return *Loaded;
}
