// Option parsing and the help text of zerdali-read.
#include "reader/ReaderOptions.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

const char* const HelpText =
    "usage: zerdali-read [OPTION]... FILE...\n"
    "       zerdali-read [--templates DIR] --json-templates\n"
    "\n"
    "Reads the capital letters A-Z of each BMP FILE (\"-\" is standard input) and\n"
    "prints one line of text per file, exactly as the window's read button would\n"
    "produce it, in the order the files were given.\n"
    "\n"
    "  --templates DIR   load arial36_0.bmp .. arial36_25.bmp from DIR\n"
    "  --json            print one JSON object per file and line instead:\n"
    "                    {\"file\",\"width\",\"height\",\"label_count\",\"average_width\",\n"
    "                     \"boxes\":[[MinX,MinY,MaxX,MaxY,OrderKey],...] in reading order,\n"
    "                     \"features\":[[phi1..phi7],...] per component (floats %.9g),\n"
    "                     \"text\"}, or {\"file\",\"error\"} for a file that failed\n"
    "  --hocr            print one hOCR (XHTML) document for the whole run: a page\n"
    "                    per file read, a line per reading-order line, a word per\n"
    "                    word, each letter's box and confidence; bbox x1 y1 are one\n"
    "                    past the last column and row; confidence (x_wconf, x_confs,\n"
    "                    x_conf) = 100 * 0.001 / (0.001 + d), d the distance to the\n"
    "                    nearest template (x_dist)\n"
    "  --annotate DIR    also write DIR/NAME.annotated.bmp per page read (NAME: the\n"
    "                    file's name without extension, \"stdin\" for -): the page\n"
    "                    with each mark's box and the letter read for it, green\n"
    "                    for confidence 50 and up, orange from 20, red below\n"
    "  -j, --jobs N      read in N worker processes (default: one per core, at\n"
    "                    most 256); the output is the same as with -j 1\n"
    "  --verbose         say on stderr which templates folder is used and why\n"
    "  --json-templates  print the template size and the 26 templates' invariants\n"
    "                    (A..Z) as one JSON object, or {\"error\"}\n"
    "  --version         print the version\n"
    "  --help            this text\n"
    "\n"
    "Templates: the first of --templates DIR, the environment variable\n"
    "ZERDALI_TEMPLATES, the current directory when it holds arial36_0.bmp, and\n"
    "the templates installed with this program.\n"
    "A file that fails prints \"FILE: message\" on stderr and the next file is read.\n"
    "On a terminal, a progress line on stderr while several files are read.\n"
    "Exit status: 0 every file read, 1 some file or the templates failed, 2 bad usage.\n";

bool ParseJobs(std::string_view text, int& jobs) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  return error == std::errc() && end == text.data() + text.size() && jobs >= 1 && jobs <= MaxJobs;
}

bool Fail(const std::string& reason) {
  std::fprintf(stderr, "zerdali-read: %s\n", reason.c_str());
  return false;
}

}  // namespace

bool ParseReaderOptions(int argc, char** argv, ReaderOptions& options) {
  bool onlyFiles = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const bool hasValue = i + 1 < argc;
    if (onlyFiles || word.empty() || word[0] != '-' || word == "-") {
      options.Files.push_back(word);
    } else if (word == "--") {
      onlyFiles = true;
    } else if (word == "--help") {
      options.Help = true;
    } else if (word == "--version") {
      options.Version = true;
    } else if (word == "--verbose") {
      options.Verbose = true;
    } else if (word == "--json" || word == "--hocr") {
      const OutputFormat format = word == "--json" ? OutputFormat::Json : OutputFormat::Hocr;
      if (options.Format != OutputFormat::Text && options.Format != format) {
        return Fail("--json and --hocr exclude each other");
      }
      options.Format = format;
    } else if (word == "--json-templates") {
      options.JsonTemplates = true;
    } else if (word == "--templates" && hasValue) {
      options.TemplateDirectory = argv[++i];
    } else if (word == "--annotate" && hasValue) {
      options.AnnotateDirectory = argv[++i];
      if (options.AnnotateDirectory.empty()) return Fail("--annotate needs a folder");
    } else if ((word == "-j" || word == "--jobs") && hasValue) {
      if (!ParseJobs(argv[++i], options.Jobs)) return Fail("bad job count " + std::string(argv[i]));
    } else if (word.size() > 2 && word.compare(0, 2, "-j") == 0) {
      if (!ParseJobs(std::string_view(word).substr(2), options.Jobs)) return Fail("bad job count " + word.substr(2));
    } else {
      return Fail("bad option " + word);
    }
  }
  if (options.Help || options.Version) return true;
  if (options.JsonTemplates ? !options.Files.empty() : options.Files.empty()) {
    return Fail(options.JsonTemplates ? "--json-templates takes no FILE" : "no FILE given");
  }
  return true;
}

std::string ReaderHelp(const std::string& templatesLine) { return HelpText + templatesLine + "\n"; }
