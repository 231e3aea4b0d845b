// One file through the window's read, formatted for the chosen output.
#pragma once

#include <cstddef>
#include <string>

#include "reader/FileOutcome.h"
#include "reader/ReaderOptions.h"

// ReadOneFile(options, index, file)
// Loads file (or standard input for "-"), runs segmentation and
// classification over the one workspace, and returns what to print: the
// text line, the JSON object, or the hOCR page (pageIndex = index); plus
// the annotated picture when asked for. A failure gives "FILE: message\n"
// on Err (and the error object with --json); a picture that cannot be
// written fails the file too, after its output.
FileOutcome ReadOneFile(const ReaderOptions& options, std::size_t index, const std::string& file);

// FailedOutcome(options, file, message): the outcome of a file that failed
// with message.
FileOutcome FailedOutcome(const ReaderOptions& options, const std::string& file, const std::string& message);
