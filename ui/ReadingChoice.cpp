#include "ui/ReadingChoice.h"

#include <memory>

#include "core/Workspace.h"
#include "layout/PageLayout.h"
#include "platform/Exception.h"
#include "reading/ReadPage.h"
#include "reading/ReaderMessages.h"
#include "recognition/refined/ModelFile.h"

namespace {

std::unique_ptr<LetterModel> Loaded;

constexpr const char* InstalledModelFromTemplates = "../model/faces.zmodel";

// The loaded page put back in WorkImage when the read is over: the room
// prepares the page in place, and may let it go for its ink.
class KeptWorkImage {
 public:
  KeptWorkImage() : loaded_(*Workspace.WorkImage) {}
  ~KeptWorkImage() { Workspace.WorkImage = std::make_unique<TBitmap>(std::move(loaded_)); }
  KeptWorkImage(const KeptWorkImage&) = delete;
  KeptWorkImage& operator=(const KeptWorkImage&) = delete;

 private:
  TBitmap loaded_;
};

}  // namespace

std::string ChooseReading(int argc, char** argv) {
  bool refined = false;
  std::string model = InstalledModelFromTemplates;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    std::string value = i + 1 < argc ? argv[i + 1] : "";
    const std::size_t equals = word.find('=');
    if (word.rfind("--", 0) == 0 && equals != std::string::npos) {
      // "--opt=value": the value is in the word; step back so the ++i
      // below lands on the next argument.
      value = word.substr(equals + 1);
      word = word.substr(0, equals);
      --i;
    }
    if (word == "--reading" && (value == "exact" || value == "refined")) {
      refined = value == "refined";
      ++i;
    } else if (word == "--model" && !value.empty()) {
      model = value;
      ++i;
    } else if (word == "--reading") {
      return "--reading takes exact or refined";
    } else if (word == "--model") {
      return "--model needs a file";
    } else {
      return "unknown argument " + word + " (the window takes --reading exact|refined and --model FILE)";
    }
  }
  if (!refined) {
    Loaded.reset();
    return "";
  }
  try {
    Loaded = std::make_unique<LetterModel>(LoadModelFile(model));
  } catch (const ModelFileError& error) {
    return error.what();
  }
  return "";
}

const LetterModel* RefinedReading() { return Loaded.get(); }

std::string RefinedReadingText(const LetterModel& model) {
  const KeptWorkImage kept;
  PageRequest request;
  request.Model = &model;
  try {
    const PageRead read = ReadWorkImage(request);
    return LayoutText(read.Layout.Layout, true, true);
  } catch (const std::exception& error) {
    throw Exception(ReaderMessage(error.what()));
  }
}
