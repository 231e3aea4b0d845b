// The pages of one file read through the reading room, and each page's
// output in the three formats (and the picture).
#include "reader/FileReading.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Workspace.h"
#include "imaging/PageLoad.h"
#include "reader/Annotation.h"
#include "reader/Hocr.h"
#include "reader/Json.h"
#include "reader/OutputFiles.h"
#include "reader/PageReport.h"
#include "reader/ReaderModel.h"
#include "reader/RefinedJson.h"
#include "reader/SearchablePdf.h"
#include "reader/Tsv.h"
#include "reading/PageFiles.h"
#include "reading/PageReading.h"
#include "reading/ReadPage.h"
#include "reading/ReaderMessages.h"
#include "reading/RefinedPageRead.h"

#ifndef ZERDALI_VERSION
#error "ZERDALI_VERSION: the project version"
#endif

const char* OutputSuffix(OutputFormat format) {
  switch (format) {
    case OutputFormat::Json: return ".json";
    case OutputFormat::Hocr: return ".hocr";
    case OutputFormat::Tsv: return ".tsv";
    case OutputFormat::Text: break;
  }
  return ".txt";
}

FileOutcome FailedOutcome(const ReaderOptions& options, const std::string& file, const std::string& message) {
  FileOutcome outcome;
  outcome.Failed = true;
  outcome.Err = file + ": " + message + "\n";
  // With --output-dir a failed page writes no file; stderr says why.
  if (options.Format == OutputFormat::Json && options.OutputDirectory.empty()) {
    outcome.Out = ReadErrorJson(file, message) + "\n";
  }
  return outcome;
}

namespace {

// PageName(file, page, pages): the file's name, with "[page]" (from 1)
// for a page of a multi-page file.
std::string PageName(const std::string& file, int page, int pages) {
  return pages > 1 ? file + "[" + std::to_string(page + 1) + "]" : file;
}

void Append(FileOutcome& outcome, const FileOutcome& page) {
  outcome.Out += page.Out;
  outcome.Err += page.Err;
  outcome.Pdf += page.Pdf;
  outcome.Failed = outcome.Failed || page.Failed;
}

// The reading room's request for what the options ask.
PageRequest RequestOf(const ReaderOptions& options) {
  PageRequest request;
  request.Reading = options.Reading;
  request.Page = options.Page;
  if (options.Reading == ReadingKind::Refined) request.Model = &ReaderModel();
  request.Characters = options.Characters;
  // The picture draws WorkImage; without one the page need not stay there.
  request.KeepPage = !options.AnnotateDirectory.empty();
  request.Budget = options.Budget;
  request.Page.KeepPicture = !options.PdfOutput.empty();
  return request;
}

// A page's hOCR: into the run's spool as it is written when direct has
// one, else whole into the outcome.
void WriteHocr(const DirectOutput* direct, int pageIndex, const PageReading& reading, int subpage,
               const std::string& name, const std::string& report, FileOutcome& outcome) {
  if (direct == nullptr || direct->Hocr == nullptr) {
    outcome.Out = HocrPage(name, pageIndex, reading, subpage, report);
    return;
  }
  {
    OutputSink sink(direct->Write);
    WriteHocrPage(sink, name, pageIndex, reading, subpage, report, direct->Hocr->Pages());
  }
  direct->Hocr->PageAppended();
}

// The default reading's outputs: the page stage's lines, words and letters.
void WriteDefaultReading(const ReaderOptions& options, std::size_t index, int page, int pageCount,
                         const std::string& name, const std::string& report, const PageRead& read,
                         const DirectOutput* direct, FileOutcome& outcome) {
  const RefinedPageRead& layout = read.Layout;
  switch (options.Format) {
    case OutputFormat::Text:
      // An empty line ends a page: no text line is empty.
      outcome.Out = LayoutText(layout.Layout, options.OneLine, options.Rejects) +
                    (options.OneLine ? "\n" : layout.Layout.Lines.empty() ? "\n" : "\n\n");
      break;
    case OutputFormat::Json: {
      OutputSink json = direct ? OutputSink(direct->Write) : OutputSink(outcome.Out);
      WriteRefinedResultJson(json, name, layout, read.Prepared, options.OneLine, options.Rejects);
      json << "\n";
      break;
    }
    case OutputFormat::Hocr:
      WriteHocr(direct, options.OutputDirectory.empty() ? static_cast<int>(index) : page,
                RefinedPageReading(layout, options.Rejects), pageCount > 1 ? page + 1 : 0, name, report, outcome);
      break;
    case OutputFormat::Tsv:
      outcome.Out = TsvPage(name, static_cast<std::size_t>(page) + 1, RefinedPageReading(layout, options.Rejects));
      break;
  }
  if (!options.AnnotateDirectory.empty()) {
    WriteAnnotation(options.AnnotateDirectory, name, RefinedPageReading(read.AsRead, options.Rejects));
  }
  if (read.Prepared.Picture) {
    outcome.Pdf = PdfPagePart(*read.Prepared.Picture, PdfWordsOf(RefinedPageReading(layout, options.Rejects)));
  }
}

// The exact reading's outputs, from what the read left in the workspace.
void WriteExactReading(const ReaderOptions& options, std::size_t index, int page, int pageCount,
                       const std::string& name, const std::string& report, const PageRead& read,
                       const DirectOutput* direct, FileOutcome& outcome) {
  const bool needsPage = options.Format == OutputFormat::Hocr || options.Format == OutputFormat::Tsv ||
                         !options.AnnotateDirectory.empty() || read.Prepared.Picture;
  const PageReading letters = needsPage ? CollectPageReading(read.Features) : PageReading{};
  switch (options.Format) {
    case OutputFormat::Text: outcome.Out = Workspace.ResultText + "\n"; break;
    case OutputFormat::Json: {
      OutputSink json = direct ? OutputSink(direct->Write) : OutputSink(outcome.Out);
      WriteReadResultJson(json, name, read.Features, &read.Prepared);
      json << "\n";
      break;
    }
    case OutputFormat::Hocr:
      // In a file of its own, the file's pages are the document's pages.
      WriteHocr(direct, options.OutputDirectory.empty() ? static_cast<int>(index) : page,
                InOriginalPixels(letters, read.Prepared.Geometry), pageCount > 1 ? page + 1 : 0, name, report, outcome);
      break;
    case OutputFormat::Tsv:
      outcome.Out = TsvPage(name, static_cast<std::size_t>(page) + 1, InOriginalPixels(letters, read.Prepared.Geometry));
      break;
  }
  // The picture shows the page the read saw, black and white and straight.
  if (!options.AnnotateDirectory.empty()) WriteAnnotation(options.AnnotateDirectory, name, letters);
  if (read.Prepared.Picture) {
    outcome.Pdf = PdfPagePart(*read.Prepared.Picture, PdfWordsOf(InOriginalPixels(letters, read.Prepared.Geometry)));
  }
}

// printPage and direct as ReadOneFile's, for a page printed as it is read.
FileOutcome ReadOnePage(const ReaderOptions& options, std::size_t index, const PageFile& pages, int page,
                        int pageCount, const std::string& file, const PagePrinter* printPage,
                        const DirectOutput* direct) {
  const std::string name = PageName(file, page, pageCount);
  PageRead read;
  try {
    read = ReadPage(pages, page, RequestOf(options));
  } catch (const std::exception& error) {
    // Exception carries the program's own message; anything else (out of
    // memory for a huge page, say) is reported the same way.
    return FailedOutcome(options, name, ReaderMessage(error.what()));
  }
  FileOutcome outcome;
  std::string report = PageReportText(read.Prepared);
  const int turned = read.Layout.Layout.Orientation;
  if (turned != 0) report += (report.empty() ? "" : "; ") + std::string("read turned ") + std::to_string(turned) + " degrees";
  if (options.Verbose && !report.empty()) outcome.Err = "zerdali-read: " + name + ": " + report + "\n";
  try {
    // Written as it is made: what goes to stderr before it goes first.
    const bool streamed = direct != nullptr && (options.Format == OutputFormat::Json ||
                                                (options.Format == OutputFormat::Hocr && direct->Hocr != nullptr));
    if (streamed && !outcome.Err.empty()) (*printPage)(FileOutcome{{}, std::exchange(outcome.Err, {})});
    if (options.Reading == ReadingKind::Refined) {
      WriteDefaultReading(options, index, page, pageCount, name, report, read, streamed ? direct : nullptr, outcome);
      // What the page stage's budget left out: the page is read so far.
      if (read.Layout.Layout.CutBy != BudgetLimit::None) {
        outcome.Err += name + ": " + read.Layout.Layout.CutNote + "\n";
        outcome.Failed = true;
      }
    } else {
      WriteExactReading(options, index, page, pageCount, name, report, read, streamed ? direct : nullptr, outcome);
    }
  } catch (const std::exception& error) {
    outcome.Err += name + ": " + ReaderMessage(error.what()) + "\n";
    outcome.Failed = true;
  }
  return outcome;
}

// --output-dir: what the file's pages would print goes into its own file,
// a whole hOCR document of its pages; nothing is printed. A file none of
// whose pages was read writes nothing.
void WriteOwnFile(const ReaderOptions& options, const std::string& file, FileOutcome& outcome) {
  if (outcome.Out.empty()) return;
  const std::string text = options.Format == OutputFormat::Hocr
                               ? HocrDocumentStart(ZERDALI_VERSION, NumberHocrPages(outcome.Out, 0),
                                                   options.Reading == ReadingKind::Refined) +
                                     outcome.Out + HocrDocumentEnd()
                           : options.Format == OutputFormat::Tsv ? TsvHeader() + outcome.Out
                                                                 : outcome.Out;
  outcome.Out.clear();
  try {
    WriteWholeFile(PageFileName(options.OutputDirectory, file, OutputSuffix(options.Format)), text);
  } catch (const std::exception& error) {
    outcome.Err += file + ": " + error.what() + "\n";
    outcome.Failed = true;
  }
}

// --pdf FOLDER: the file's pages read, as one searchable PDF of its own.
void WriteOwnPdf(const ReaderOptions& options, const std::string& file, FileOutcome& outcome) {
  try {
    SearchablePdf document(PageFileName(options.PdfOutput, file, ".pdf"));
    document.AddParts(outcome.Pdf);
    document.Finish();
  } catch (const std::exception& error) {
    outcome.Err += file + ": " + error.what() + "\n";
    outcome.Failed = true;
  }
  outcome.Pdf.clear();
}

}  // namespace

FileOutcome ReadOneFile(const ReaderOptions& options, std::size_t index, const std::string& file,
                        const PagePrinter* printPage, const DirectOutput* direct) {
  FileOutcome outcome;
  int pageCount = 0;
  std::optional<PageFile> pages;
  const int maxPages = options.Page.MaxPages;
  try {
    // The default reading takes a BMP as its grey page, unless a picture or
    // a PDF draws the page or no black-and-white step is wanted.
    const bool greyBmp = options.Reading == ReadingKind::Refined && options.AnnotateDirectory.empty() &&
                         options.PdfOutput.empty() && options.Page.BlackAndWhite.Mode != BinarizeMode::None;
    pages.emplace(OpenPageFile(file, options.Page.Fit, greyBmp));
    pageCount = pages->PageCount(maxPages);
  } catch (const std::exception& error) {
    return FailedOutcome(options, file, ReaderMessage(error.what()));
  }
  const bool overCap = pageCount > maxPages;
  if (overCap) pageCount = maxPages;
  const bool printEach = printPage != nullptr && options.OutputDirectory.empty();
  const bool ownPdf = !options.PdfOutput.empty() && !PdfToOneFile(options);
  for (int page = 0; page < pageCount; ++page) {
    FileOutcome read = ReadOnePage(options, index, *pages, page, pageCount, file, printEach ? printPage : nullptr,
                                   printEach ? direct : nullptr);
    if (printEach) {
      if (ownPdf) outcome.Pdf += std::exchange(read.Pdf, {});  // the file's own document, written below
      (*printPage)(read);
      outcome.Failed = outcome.Failed || read.Failed;
    } else {
      Append(outcome, read);
    }
  }
  if (overCap) {
    Append(outcome, FailedOutcome(options, file,
                                  "more than " + std::to_string(maxPages) + " pages; the first " +
                                      std::to_string(maxPages) + " were read (--max-pages N reads more)"));
  }
  if (!options.OutputDirectory.empty()) WriteOwnFile(options, file, outcome);
  if (ownPdf) WriteOwnPdf(options, file, outcome);
  return outcome;
}

FileOutcome ReadOneFileSpooled(const ReaderOptions& options, std::size_t index, const std::string& file) {
  auto spool = std::make_shared<HocrSpool>();
  FileOutcome pages;  // what the pages printed besides their output
  const PagePrinter keep = [&](const FileOutcome& page) {
    spool->Append(page.Out);
    pages.Err += page.Err;
    pages.Pdf += page.Pdf;
    pages.Failed = pages.Failed || page.Failed;
  };
  const DirectOutput direct{[&](std::string_view chunk) { spool->Append(chunk); },
                            options.Format == OutputFormat::Hocr ? spool.get() : nullptr};
  FileOutcome outcome = ReadOneFile(options, index, file, &keep, &direct);
  outcome.Err = pages.Err + outcome.Err;
  outcome.Pdf = pages.Pdf + outcome.Pdf;
  outcome.Failed = outcome.Failed || pages.Failed;
  if (spool->Failed()) {
    outcome.Err += file + ": cannot keep its output in a temporary file\n";
    outcome.Failed = true;
  } else {
    outcome.Spooled = std::move(spool);
  }
  return outcome;
}
