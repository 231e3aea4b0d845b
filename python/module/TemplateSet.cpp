// Template sets over the one workspace table: the set last put in the table
// is remembered by id, so a run that uses one set copies nothing per read.
#include "python/module/TemplateSet.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/Exception.h"
#include "python/module/WorkspaceLock.h"
#include "reader/TemplateFolder.h"
#include "recognition/Recognition.h"

namespace {

constexpr std::uint64_t NoSet = 0;
std::atomic<std::uint64_t> NextSetId{1};
// Which set the workspace table holds; guarded by the workspace lock.
std::uint64_t InstalledSetId = NoSet;

}  // namespace

TemplateSet::TemplateSet(const std::string& folder) : id_(NextSetId++), folder_(folder) {
  const std::lock_guard lock(WorkspaceMutex());
  // A failed load leaves the table half cleared: no set is in it then.
  InstalledSetId = NoSet;
  try {
    LoadTemplatesFrom(folder);
  } catch (const Exception& error) {
    throw Exception(TemplateFailure(folder, error.Message()));  // the reader's words, naming the file
  }
  for (std::size_t i = 0; i < TemplateCount; ++i) {
    bitmaps_[i] = *Workspace.TemplateTable[i].Bitmap;
    features_[i] = Workspace.TemplateTable[i].Features;
  }
  width_ = Workspace.TemplateWidth;
  height_ = Workspace.TemplateHeight;
  InstalledSetId = id_;
}

void TemplateSet::Install() const {
  if (InstalledSetId == id_) return;
  for (std::size_t i = 0; i < TemplateCount; ++i) {
    Workspace.TemplateTable[i].Bitmap = std::make_unique<TBitmap>(bitmaps_[i]);
    Workspace.TemplateTable[i].Features = features_[i];
  }
  Workspace.TemplateWidth = width_;
  Workspace.TemplateHeight = height_;
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  InstalledSetId = id_;
}
