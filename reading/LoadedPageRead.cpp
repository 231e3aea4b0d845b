// The exact reading for the reading room: the window's stages as the read
// button runs them, with the invariants kept for the outputs.
#include "reading/LoadedPageRead.h"

#include <cstdint>
#include <utility>

#include "core/ReadProgress.h"
#include "platform/Exception.h"
#include "reading/PageLabelCells.h"
#include "recognition/Recognition.h"
#include "segmentation/Segmentation.h"

namespace {

class FeatureCollector final : public ComponentFeaturesObserver {
 public:
  FeatureCollector() { features_.reserve(MaxLabels); }
  void ComponentFeaturesComputed(std::int32_t, const HuFeatures& features) override {
    features_.push_back(features);
  }
  std::vector<HuFeatures> Take() { return std::move(features_); }

 private:
  std::vector<HuFeatures> features_;
};

// Segments WorkImage; true when the page holds no mark. The window reports
// a blank page as the average width's division by zero; in a batch a blank
// page is a page with no text, not a failure.
bool ReadsBlank(ReadProgress& progress) {
  try {
    SegmentWorkImage(progress);
    return false;
  } catch (const Exception&) {
    const bool noComponent = Workspace.LabelCount == 1 && Workspace.WorkImage && !Workspace.WorkImage->Empty();
    if (noComponent) return true;
    throw;
  }
}

}  // namespace

std::vector<HuFeatures> ReadLoadedPage() {
  FeatureCollector collector;
  // A page larger than the window's gets label cells of its own size.
  const PageLabelCells labelCells(Workspace.WorkImage ? Workspace.WorkImage->Width() : 0,
                                  Workspace.WorkImage ? Workspace.WorkImage->Height() : 0);
  HeadlessProgress progress;
  if (ReadsBlank(progress)) {
    Workspace.ResultText.clear();
  } else {
    ClassifyComponents(progress, &collector);
  }
  return collector.Take();
}
