#include "reader/ReaderModel.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "reader/RefinedScorer.h"
#include "recognition/refined/ModelFile.h"

#ifndef ZERDALI_INSTALLED_MODEL
#error "ZERDALI_INSTALLED_MODEL: the model file relative to the binaries' folder"
#endif

namespace {

std::unique_ptr<PointIndex> Loaded;
MarkScorer LoadedScorer;

}  // namespace

std::string InstalledModelFile() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed || self.empty()) return "";
  return (self.parent_path() / ZERDALI_INSTALLED_MODEL).lexically_normal().string();
}

void LoadReaderModel(const std::string& path) {
  Loaded = std::make_unique<PointIndex>(LoadModelFile(path));
  LoadedScorer = InvariantScorer(*Loaded);
}

const PointIndex& ReaderModel() {
  if (!Loaded) throw std::logic_error("the refined reading's model is not loaded");
  return *Loaded;
}

const MarkScorer& ReaderScorer() {
  if (!Loaded) throw std::logic_error("the refined reading's model is not loaded");
  return LoadedScorer;
}
