// zerdali-read: the headless batch reader. Loads the letter templates as the
// window does, then reads each file with the window's read operation (load,
// the 2000 x 2000 rule, segmentation, classification) and prints its text,
// or with --json everything the read left in the workspace. Same stages,
// same messages, no window.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Limits.h"
#include "core/ReadProgress.h"
#include "core/UserTexts.h"
#include "core/Workspace.h"
#include "platform/Exception.h"
#include "recognition/Recognition.h"
#include "segmentation/Segmentation.h"
#include "tools/zerdali-read-json.h"

namespace {

constexpr int ExitAllRead = 0;
constexpr int ExitSomeFailed = 1;
constexpr int ExitBadUsage = 2;

const char* const Help =
    "usage: zerdali-read [--templates DIR] [--json] FILE...\n"
    "       zerdali-read [--templates DIR] --json-templates\n"
    "\n"
    "Reads the capital letters A-Z of each BMP FILE and prints one line of text\n"
    "per file, exactly as the window's read button would produce it.\n"
    "\n"
    "  --templates DIR   load arial36_0.bmp .. arial36_25.bmp from DIR instead of\n"
    "                    the current directory\n"
    "  --json            print one JSON object per file and line instead:\n"
    "                    {\"file\",\"width\",\"height\",\"label_count\",\"average_width\",\n"
    "                     \"boxes\":[[MinX,MinY,MaxX,MaxY,OrderKey],...] in reading order,\n"
    "                     \"features\":[[phi1..phi7],...] per component (floats %.9g),\n"
    "                     \"text\"}, or {\"file\",\"error\"} for a file that failed\n"
    "  --json-templates  print the template size and the 26 templates' invariants\n"
    "                    (A..Z) as one JSON object, or {\"error\"}\n"
    "  --help            this text\n"
    "\n"
    "A file that fails prints \"FILE: message\" on stderr and the next file is read.\n"
    "Exit status: 0 every file read, 1 some file or the templates failed, 2 bad usage.\n";

struct Options {
  std::string templateDirectory;  // empty: the current directory
  bool json = false;
  bool jsonTemplates = false;
  bool help = false;
  std::vector<std::string> files;
};

// False on bad usage, with the reason on stderr.
bool ParseOptions(int argc, char** argv, Options& options) {
  bool onlyFiles = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (onlyFiles || word.empty() || word[0] != '-' || word == "-") {
      options.files.push_back(word);
    } else if (word == "--") {
      onlyFiles = true;
    } else if (word == "--help") {
      options.help = true;
    } else if (word == "--json") {
      options.json = true;
    } else if (word == "--json-templates") {
      options.jsonTemplates = true;
    } else if (word == "--templates" && i + 1 < argc) {
      options.templateDirectory = argv[++i];
    } else {
      std::fprintf(stderr, "zerdali-read: bad option %s\n", word.c_str());
      return false;
    }
  }
  if (options.help) return true;
  if (options.jsonTemplates ? !options.files.empty() : options.files.empty()) {
    std::fprintf(stderr, "zerdali-read: %s\n",
                 options.jsonTemplates ? "--json-templates takes no FILE" : "no FILE given");
    return false;
  }
  return true;
}

// LoadTemplates from dir (if given), back in the starting directory after.
void LoadTemplatesFrom(const std::string& dir) {
  if (dir.empty()) {
    LoadTemplates();
    return;
  }
  const std::filesystem::path start = std::filesystem::current_path();
  std::error_code failed;
  std::filesystem::current_path(dir, failed);
  if (failed) throw Exception("Cannot change into directory " + dir);
  try {
    LoadTemplates();
  } catch (...) {
    std::filesystem::current_path(start);
    throw;
  }
  std::filesystem::current_path(start);
}

class FeatureCollector final : public ComponentFeaturesObserver {
 public:
  FeatureCollector() { features_.reserve(MaxLabels); }
  void Clear() { features_.clear(); }
  void ComponentFeaturesComputed(std::int32_t, const HuFeatures& features) override {
    features_.push_back(features);
  }
  const std::vector<HuFeatures>& Features() const { return features_; }

 private:
  std::vector<HuFeatures> features_;
};

// The window's read: load into the one WorkImage, the size rule, then the
// stages. Errors propagate as the Exception the window would show.
void ReadFile(const std::string& file, ComponentFeaturesObserver* observer) {
  Workspace.WorkImage->LoadFromFile(file);
  if (Workspace.WorkImage->Width() > MaxImageSide || Workspace.WorkImage->Height() > MaxImageSide) {
    throw Exception(TextImageTooLarge);
  }
  HeadlessProgress progress;
  SegmentWorkImage(progress);
  ClassifyComponents(progress, observer);
}

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int ReadFiles(const Options& options) {
  FeatureCollector collector;
  int status = ExitAllRead;
  for (const std::string& file : options.files) {
    collector.Clear();
    try {
      ReadFile(file, options.json ? &collector : nullptr);
      PrintLine(options.json ? ReadResultJson(file, collector.Features()) : Workspace.ResultText);
    } catch (const std::exception& error) {
      // Exception carries the program's own message; anything else (out of
      // memory for a huge page, say) is reported the same way, and the
      // next file is still read.
      std::fprintf(stderr, "%s: %s\n", file.c_str(), error.what());
      if (options.json) PrintLine(ReadErrorJson(file, error.what()));
      status = ExitSomeFailed;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs("Try 'zerdali-read --help'.\n", stderr);
    return ExitBadUsage;
  }
  if (options.help) {
    std::fputs(Help, stdout);
    return ExitAllRead;
  }
  try {
    LoadTemplatesFrom(options.templateDirectory);
  } catch (const Exception& error) {
    std::fprintf(stderr, "templates: %s\n", error.Message().c_str());
    if (options.jsonTemplates) PrintLine(TemplatesErrorJson(error.Message()));
    return ExitSomeFailed;
  }
  if (options.jsonTemplates) {
    PrintLine(TemplatesJson());
    return ExitAllRead;
  }
  return ReadFiles(options);
}
