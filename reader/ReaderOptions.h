// The batch reader's command line.
#pragma once

#include <string>
#include <vector>

#include "core/Characters.h"
#include "imaging/PageOptions.h"
#include "reading/ReadPage.h"

enum class OutputFormat { Text, Json, Hocr, Tsv };

struct ReaderOptions {
  std::string TemplateDirectory;  // --templates; empty: the look-up order decides
  OutputFormat Format = OutputFormat::Text;
  ReadingKind Reading = ReadingKind::Refined;
  std::string ModelFile;          // --model; empty: the installed model
  bool Rejects = true;            // false with --no-reject: every mark read as a character
  CharacterSet Characters = CharacterSet::Every;  // --characters: what the refined reading may read
  std::string AnnotateDirectory;  // --annotate; empty: no pictures
  std::string OutputDirectory;    // --output-dir; empty: everything on stdout
  std::string PdfOutput;          // --pdf; empty: none (PdfToOneFile tells a file from a folder)
  std::string FilesFrom;          // --files-from; empty: none, "-": standard input
  bool NulSeparated = false;      // -0: the list's names end in NUL, not newline
  int Jobs = 0;                   // -j; 0: one per core
  bool Verbose = false;
  bool OneLine = false;           // --one-line: the refined text as one line per page
  bool JsonTemplates = false;
  bool Help = false;
  bool Version = false;
  PageOptions Page;                // what may be done to a page before the read
  PageBudget Budget;               // --max-marks, --max-seconds: the page stage's
  std::vector<std::string> Files;  // "-" is standard input
};

// PdfToOneFile(options): --pdf names one document (it ends in ".pdf", in
// any case) rather than a folder of one document per file.
bool PdfToOneFile(const ReaderOptions& options);

// MaxJobs: the most worker processes -j accepts.
inline constexpr int MaxJobs = 256;

// ParseReaderOptions(argc, argv, options)
// getopt_long over argv (which it may reorder): options and FILEs in any
// order, "--opt=value" or "--opt value", "--" ends the options. False on bad
// usage, with the reason on stderr ("zerdali-read: ..."), naming the option
// and, when one is missing, its value. --help and --version need nothing
// else; otherwise FILEs or --files-from are required, except with
// --json-templates, which takes neither.
bool ParseReaderOptions(int argc, char** argv, ReaderOptions& options);

// ReaderHelp(templatesLine): the --help text, templatesLine as its epilogue.
std::string ReaderHelp(const std::string& templatesLine);
