// The read of one file, the same stages as the window's read button, and
// its output in the three formats.
#include "reader/FileReading.h"

#include <exception>
#include <vector>

#include "core/ReadProgress.h"
#include "core/Workspace.h"
#include "recognition/Recognition.h"
#include "segmentation/Segmentation.h"
#include "reader/Annotation.h"
#include "reader/Hocr.h"
#include "reader/PageLoad.h"
#include "reader/PageReading.h"
#include "reader/Json.h"

namespace {

class FeatureCollector final : public ComponentFeaturesObserver {
 public:
  FeatureCollector() { features_.reserve(MaxLabels); }
  void ComponentFeaturesComputed(std::int32_t, const HuFeatures& features) override {
    features_.push_back(features);
  }
  const std::vector<HuFeatures>& Features() const { return features_; }

 private:
  std::vector<HuFeatures> features_;
};

}  // namespace

FileOutcome FailedOutcome(const ReaderOptions& options, const std::string& file, const std::string& message) {
  FileOutcome outcome;
  outcome.Failed = true;
  outcome.Err = file + ": " + message + "\n";
  if (options.Format == OutputFormat::Json) outcome.Out = ReadErrorJson(file, message) + "\n";
  return outcome;
}

FileOutcome ReadOneFile(const ReaderOptions& options, std::size_t index, const std::string& file) {
  FeatureCollector collector;
  FileOutcome outcome;
  try {
    LoadPage(file);
    HeadlessProgress progress;
    SegmentWorkImage(progress);
    ClassifyComponents(progress, &collector);
  } catch (const std::exception& error) {
    // Exception carries the program's own message; anything else (out of
    // memory for a huge page, say) is reported the same way.
    return FailedOutcome(options, file, error.what());
  }
  try {
    const bool needsPage = options.Format == OutputFormat::Hocr || !options.AnnotateDirectory.empty();
    const PageReading page = needsPage ? CollectPageReading(collector.Features()) : PageReading{};
    switch (options.Format) {
      case OutputFormat::Text: outcome.Out = Workspace.ResultText + "\n"; break;
      case OutputFormat::Json: outcome.Out = ReadResultJson(file, collector.Features()) + "\n"; break;
      case OutputFormat::Hocr: outcome.Out = HocrPage(file, static_cast<int>(index), page); break;
    }
    if (!options.AnnotateDirectory.empty()) WriteAnnotation(options.AnnotateDirectory, file, page);
  } catch (const std::exception& error) {
    outcome.Err = file + ": " + error.what() + "\n";
    outcome.Failed = true;
  }
  return outcome;
}
