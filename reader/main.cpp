// zerdali-read: the headless batch reader. Loads the model (and, for the
// exact reading or pictures, the letter templates), then reads each page of
// each file through the reading room (reading/ReadPage) and prints its
// text, with --json its marks, lines and words, with --hocr or --tsv the
// same in those shapes. Several files are read in worker processes, output
// in the given order.
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/Exception.h"
#include "recognition/Recognition.h"
#include "reader/FileList.h"
#include "imaging/EncodedImage.h"
#include "reader/FileReading.h"
#include "reader/Hocr.h"
#include "reader/HocrSpool.h"
#include "reader/ReaderModel.h"
#include "reader/ReaderOptions.h"
#include "reader/SearchablePdf.h"
#include "recognition/refined/ModelFile.h"
#include "reader/TemplateFolder.h"
#include "reader/TerminalProgress.h"
#include "reader/Workers.h"
#include "reader/Json.h"
#include "reader/Tsv.h"
#include "reader/OutputFiles.h"
#include "reading/PageFiles.h"

#ifndef ZERDALI_VERSION
#error "ZERDALI_VERSION: the project version"
#endif

namespace {

constexpr int ExitAllRead = 0;
constexpr int ExitSomeFailed = 1;
constexpr int ExitBadUsage = 2;

// The first error writing standard output, 0 while there is none: the run
// goes on (other outputs may still work) and ends with status 1.
int StdoutError = 0;

void Print(std::string_view text, std::FILE* stream) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  const bool flushed = std::fflush(stream) == 0;
  if ((!written || !flushed) && stream == stdout && StdoutError == 0) StdoutError = errno != 0 ? errno : EIO;
}

// A spooled outcome read here, where no worker could be started, as a whole one.
FileOutcome Unspooled(const FileOutcome& outcome) {
  FileOutcome whole = outcome;
  whole.Spooled.reset();
  std::string out;
  outcome.Spooled->Replay([&](std::string_view chunk) { out += chunk; });
  whole.Out = out + outcome.Out;
  return whole;
}

bool CreateFolder(const std::string& folder) {
  std::error_code failed;
  std::filesystem::create_directories(folder, failed);
  if (failed) std::fprintf(stderr, "zerdali-read: cannot create folder %s: %s\n", folder.c_str(), failed.message().c_str());
  return !failed;
}

// The cores this process may run on (a container or taskset may allow
// fewer than the machine has).
int DefaultJobs() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  long cores = ::sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  if (cores < 1) cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  return cores < 1 ? 1 : static_cast<int>(std::min<long>(cores, MaxJobs));
}

// Whether two names are one file (both must exist).
bool SameFile(const std::string& one, const std::string& other) {
  std::error_code failed;
  return std::filesystem::equivalent(one, other, failed) && !failed;
}

int ReadFiles(const ReaderOptions& options) {
  const bool onePdf = PdfToOneFile(options);
  const std::string pdfFolder = onePdf ? std::string() : options.PdfOutput;
  // The document is written while files are still read: it may not be one of them.
  for (const std::string& file : options.Files) {
    if (onePdf && SameFile(file, options.PdfOutput)) {
      std::fprintf(stderr, "zerdali-read: --pdf %s is also a file to read\n", options.PdfOutput.c_str());
      return ExitBadUsage;
    }
  }
  for (const std::string* folder : {&options.AnnotateDirectory, &options.OutputDirectory, &pdfFolder}) {
    if (!folder->empty() && !CreateFolder(*folder)) return ExitSomeFailed;
  }
  std::optional<SearchablePdf> pdf;  // --pdf FILE.pdf: every page read, in order
  bool pdfFailed = false;
  if (onePdf) pdf.emplace(options.PdfOutput);
  const bool hocr = options.Format == OutputFormat::Hocr && options.OutputDirectory.empty();
  std::optional<HocrSpool> hocrPages;  // the document's head, written last, counts them
  if (hocr) hocrPages.emplace();
  // The run's one table: its header first, its pages numbered as they are printed.
  const bool tsv = options.Format == OutputFormat::Tsv && options.OutputDirectory.empty();
  std::size_t tsvPages = 0;
  if (tsv) Print(TsvHeader(), stdout);
  bool spoolFailed = false;
  int status = ExitAllRead;
  // Before any worker starts: each would otherwise take its own part of the stream.
  const auto stdinUses = static_cast<std::size_t>(std::count(options.Files.begin(), options.Files.end(), StdinName));
  if (stdinUses > 0) ReadStandardInputOnce(options.Page.Fit, stdinUses);
  TerminalProgress progress(options.Files.size());
  const auto& files = options.Files;
  const bool pageFiles = !options.OutputDirectory.empty() || !options.AnnotateDirectory.empty() || !pdfFolder.empty();
  const std::vector<long> clashes = pageFiles ? EarlierSameName(files) : std::vector<long>(files.size(), -1);
  const int jobs = options.Jobs > 0 ? options.Jobs : DefaultJobs();
  // Read here rather than in workers: a multi-page file's pages are
  // printed as they are read, not when the last one is.
  const bool inThisProcess = files.size() <= 1 || jobs <= 1;
  // A file's outcome, or one page's as it is read.
  const auto emit = [&](const FileOutcome& outcome) {
    if (!outcome.Err.empty()) {
      progress.Clear();
      Print(outcome.Err, stderr);
    }
    if (tsv) {
      std::string rows = outcome.Out;
      tsvPages += NumberTsvPages(rows, tsvPages + 1);
      Print(rows, stdout);
    } else if (!hocr) {
      Print(outcome.Out, stdout);
    } else if (!hocrPages->Add(outcome.Out) && !spoolFailed) {  // said once
      spoolFailed = true;
      progress.Clear();
      std::fprintf(stderr, "zerdali-read: cannot keep the hOCR pages in a temporary file: %s\n", std::strerror(errno));
      status = ExitSomeFailed;
    }
    if (outcome.Failed) status = ExitSomeFailed;
    if (pdf && !pdfFailed && !outcome.Pdf.empty()) {
      try {
        pdf->AddParts(outcome.Pdf);
      } catch (const std::exception& error) {  // said once; the rest is read all the same
        pdfFailed = true;
        progress.Clear();
        std::fprintf(stderr, "zerdali-read: %s\n", error.what());
        status = ExitSomeFailed;
      }
    }
  };
  const PagePrinter printPage = [&](const FileOutcome& page) {
    emit(page);
    if (!hocr) std::fflush(stdout);
  };
  // A page's JSON goes out as it is written, its hOCR into the spool; TSV
  // pages are numbered when whole.
  DirectOutput direct{[](std::string_view chunk) { Print(chunk, stdout); }, nullptr};
  if (hocr) direct = {[&](std::string_view chunk) { hocrPages->Append(chunk); }, &*hocrPages};
  RunInOrder(
      files.size(), jobs,
      [&](std::size_t i) {
        if (clashes[i] >= 0) {
          return FailedOutcome(options, files[i],
                               "its page files would replace those of " + files[static_cast<std::size_t>(clashes[i])]);
        }
        if (!pdfFolder.empty() && SameFile(PageFileName(pdfFolder, files[i], ".pdf"), files[i])) {
          return FailedOutcome(options, files[i], "its searchable PDF would replace it");
        }
        // In a worker: the pages wait in a temporary file, not in memory.
        return inThisProcess ? ReadOneFile(options, i, files[i], &printPage, tsv ? nullptr : &direct)
                             : ReadOneFileSpooled(options, i, files[i]);
      },
      [&](std::size_t i) { return FailedOutcome(options, files[i], "worker process ended unexpectedly"); },
      [&](std::size_t i, const FileOutcome& outcome) {
        if (outcome.Spooled) {
          emit(Unspooled(outcome));
        } else {
          emit(outcome);  // not through ?:, which would copy it
        }
        progress.Update(i + 1);
      });
  progress.Clear();
  if (pdf && !pdfFailed) {
    try {
      pdf->Finish();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "zerdali-read: %s\n", error.what());
      status = ExitSomeFailed;
    }
  }
  if (hocr) {
    Print(HocrDocumentStart(ZERDALI_VERSION, hocrPages->Pages(), options.Reading == ReadingKind::Refined), stdout);
    hocrPages->Replay([](std::string_view chunk) { Print(chunk, stdout); });
    Print(HocrDocumentEnd(), stdout);
  }
  return status;
}

}  // namespace

int RunReader(int argc, char** argv) {
  ReaderOptions options;
  if (!ParseReaderOptions(argc, argv, options)) {
    std::fputs("Try 'zerdali-read --help'.\n", stderr);
    return ExitBadUsage;
  }
  if (options.FilesFrom == StdinName && std::count(options.Files.begin(), options.Files.end(), StdinName) > 0) {
    std::fputs("zerdali-read: standard input cannot be both the file list and a page\nTry 'zerdali-read --help'.\n",
               stderr);
    return ExitBadUsage;
  }
  QuietImagingLibrary();
  if (options.Version) {
    std::puts("zerdali-read " ZERDALI_VERSION);
    return ExitAllRead;
  }
  const TemplateFolder templates = ChooseTemplateFolder(options.TemplateDirectory);
  const std::string templatesLine = "Templates now: " + templates.Path + " (" + templates.Rule + ")";
  if (options.Help) {
    std::fputs(ReaderHelp(templatesLine).c_str(), stdout);
    return ExitAllRead;
  }
  if (options.Verbose) std::fprintf(stderr, "zerdali-read: %s\n", templatesLine.c_str());
  // The refined reading draws the templates' letters on --annotate pictures
  // and uses them for nothing else, so a run without pictures skips them.
  const bool needsTemplates =
      options.Reading == ReadingKind::Exact || options.JsonTemplates || !options.AnnotateDirectory.empty();
  if (needsTemplates) {
    try {
      LoadTemplatesFrom(templates.Path);
    } catch (const Exception& error) {
      const std::string failure = TemplateFailure(templates.Path, error.Message());
      std::fprintf(stderr, "templates: %s\n", failure.c_str());
      if (options.JsonTemplates) Print(TemplatesErrorJson(failure) + "\n", stdout);
      return ExitSomeFailed;
    }
  }
  if (options.JsonTemplates) {
    Print(TemplatesJson() + "\n", stdout);
    return ExitAllRead;
  }
  // A refused model stops the run before any page is read.
  if (options.Reading == ReadingKind::Refined) {
    const ModelFileChoice model = ChooseModelFile(options.ModelFile);
    try {
      if (options.Verbose) std::fprintf(stderr, "zerdali-read: Model now: %s (%s)\n", model.Path.c_str(), model.Rule.c_str());
      LoadReaderModel(model.Path);
    } catch (const ModelFileError& error) {
      std::fprintf(stderr, "zerdali-read: %s\n", error.what());
      return ExitSomeFailed;
    }
  }
  bool listFailed = false;
  if (!options.FilesFrom.empty()) {
    std::string error;
    listFailed = !ReadFileList(options.FilesFrom, options.NulSeparated, options.Files, error);
    if (listFailed) std::fprintf(stderr, "zerdali-read: %s\n", error.c_str());
  }
  // The FILEs given are read however the list fared.
  if (listFailed && options.Files.empty()) return ExitSomeFailed;
  const int status = ReadFiles(options);
  return listFailed ? ExitSomeFailed : status;
}

int main(int argc, char** argv) {
  const int status = RunReader(argc, argv);
  // Whatever was printed, and however: output that did not arrive is a failure.
  if (std::fflush(stdout) != 0 && StdoutError == 0) StdoutError = errno != 0 ? errno : EIO;
  if (std::ferror(stdout) && StdoutError == 0) StdoutError = EIO;
  if (StdoutError == 0) return status;
  std::fprintf(stderr, "zerdali-read: cannot write standard output: %s\n", std::strerror(StdoutError));
  return status == ExitBadUsage ? ExitBadUsage : ExitSomeFailed;
}
