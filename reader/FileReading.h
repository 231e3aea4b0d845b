// One file's pages through the reading room, formatted for the chosen output.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "reader/FileOutcome.h"
#include "reader/HocrSpool.h"
#include "reader/OutputSink.h"
#include "reader/ReaderOptions.h"

// ReadOneFile(options, index, file)
// Opens file (or standard input for "-"), reads each page with the chosen
// reading (ReadPage), and returns what to print: the
// text line, the JSON object, or the hOCR page (pageIndex = index); with
// --output-dir that goes into the file's own file (a whole hOCR document of
// its pages) and nothing is printed. A page with no mark reads as empty
// text. Plus the annotated picture when asked for. A failure gives
// "FILE: message\n" on Err (and the error object with --json on stdout); a
// file that cannot be written fails the page too, after its output.
// Pages past options.Page.MaxPages are not read: one line says so and the
// file fails. printPage, when given (and without --output-dir), receives
// each page's outcome as soon as it is read, and the result holds only
// what follows the last page. direct, given with printPage, takes each
// page's JSON or hOCR as it is written, so it is never held whole; the
// page's outcome then carries none.
using PagePrinter = std::function<void(const FileOutcome& page)>;
struct DirectOutput {
  OutputSink::Destination Write;  // the JSON as it is written
  HocrSpool* Hocr = nullptr;      // the hOCR pages, numbered there as they are written
};
FileOutcome ReadOneFile(const ReaderOptions& options, std::size_t index, const std::string& file,
                        const PagePrinter* printPage = nullptr, const DirectOutput* direct = nullptr);

// ReadOneFileSpooled(options, index, file)
// ReadOneFile's outcome for a worker process: the pages' output kept in a
// temporary file (Spooled) as it is written, not held whole; their hOCR
// pages numbered from 0, for the run to number again.
FileOutcome ReadOneFileSpooled(const ReaderOptions& options, std::size_t index, const std::string& file);

// OutputSuffix(format): ".txt", ".json" or ".hocr", for --output-dir.
const char* OutputSuffix(OutputFormat format);

// FailedOutcome(options, file, message): the outcome of a file that failed
// with message.
FileOutcome FailedOutcome(const ReaderOptions& options, const std::string& file, const std::string& message);
