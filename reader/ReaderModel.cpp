/*
 * Decides which model file to use and holds the loaded model in Loaded, which LoadReaderModel must
 * fill before ReaderModel hands out references to it.
 */
#include "reader/ReaderModel.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "reader/CheckoutAssets.h"
#include "reader/TemplateFolder.h"
#include "recognition/refined/ModelFile.h"

#ifndef ZERDALI_INSTALLED_MODEL
#error "ZERDALI_INSTALLED_MODEL: the model file relative to the binaries' folder"
#endif
#ifndef ZERDALI_MODEL_IN_ASSETS
#error "ZERDALI_MODEL_IN_ASSETS: the model file relative to the assets folder"
#endif

namespace {

std::unique_ptr<LetterModel> Loaded;

}  // namespace

ModelFileChoice ChooseModelFile(const std::string& option) {
  if (!option.empty()) return {option, "--model"};
  const std::string checkout = CheckoutAssets();
  if (!checkout.empty()) return {(std::filesystem::path(checkout) / ZERDALI_MODEL_IN_ASSETS).string(), CheckoutRule};
  std::error_code failed;
  // The error_code form reports a failure instead of throwing; the caller then gets an empty path.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed || self.empty()) return {"", "installed"};
  return {(self.parent_path() / ZERDALI_INSTALLED_MODEL).lexically_normal().string(), "installed"};
}

// The file is read before Loaded is replaced, so a throw keeps the earlier model; a successful
// second load ends references taken from the first.
void LoadReaderModel(const std::string& path) { Loaded = std::make_unique<LetterModel>(LoadModelFile(path)); }

const LetterModel& ReaderModel() {
  if (!Loaded) throw std::logic_error("the refined reading's model is not loaded");
  return *Loaded;
}
