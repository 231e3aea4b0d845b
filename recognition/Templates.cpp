// LoadTemplates: the 26 letter templates "arial36_0.bmp" .. "arial36_25.bmp"
// from the current directory, loaded once at start-up, then their invariants.
#include <filesystem>
#include <string>

#include "core/Workspace.h"
#include "platform/Exception.h"
#include "recognition/Recognition.h"

std::string TemplateFileName(int index) { return "arial36_" + std::to_string(index) + ".bmp"; }

void LoadTemplates() {
  for (LetterTemplate& entry : Workspace.TemplateTable) {
    entry.Bitmap.reset();
    entry.Features = HuFeatures{};
  }
  Workspace.TemplateWidth = 0;
  Workspace.TemplateHeight = 0;

  Workspace.WorkImage = std::make_unique<TBitmap>();
  for (int index = 0; index < TemplateCount; ++index) {
    // The entry owns its bitmap before the load, so a failed load leaves an
    // empty bitmap in it and no entry after it.
    auto& bitmap = Workspace.TemplateTable[static_cast<std::size_t>(index)].Bitmap;
    bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(TemplateFileName(index));
  }
  Workspace.TemplateWidth = Workspace.TemplateTable[0].Bitmap->Width();
  Workspace.TemplateHeight = Workspace.TemplateTable[0].Bitmap->Height();
  ComputeTemplateFeatures();
}

void LoadTemplatesFrom(const std::string& directory) {
  const std::filesystem::path start = std::filesystem::current_path();
  std::error_code failed;
  std::filesystem::current_path(directory, failed);
  if (failed) throw Exception("Cannot change into directory " + directory);
  try {
    LoadTemplates();
  } catch (...) {
    std::filesystem::current_path(start);
    throw;
  }
  std::filesystem::current_path(start);
}
