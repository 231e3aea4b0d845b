// Loading the pages of one file into WorkImage: a BMP through the window's
// own decoder, every other format the reader knows through the imaging
// library; standard input for "-". Every file, whatever it is (regular,
// FIFO, device), is read as a stream from one descriptor: the first bytes
// tell the format, a BMP's headers are checked before any pixel byte, and
// only the bytes they say the pixels take are read after them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/EncodedImage.h"
#include "imaging/PageOptions.h"
#include "imaging/PagePreparation.h"

// StdinName: the file name that stands for standard input.
inline constexpr const char* StdinName = "-";

// The reader's own messages for a page it cannot take.
inline constexpr const char* EmptyFileMessage = "empty file";
inline constexpr const char* TooManyMarksMessage = "more than 2999 separate marks on the page";

// What one file's bytes are: a BMP for the window's decoder, or an image
// for the imaging library.
struct InputBytes {
  std::vector<std::uint8_t> Bytes;
  std::optional<ImageFormat> Encoded;  // empty: BMP decoder
};

// ReadInputBytes(descriptor, expected, fit)
// The bytes of one file from descriptor (expected: its size when it is a
// regular file, else 0). For a BMP: the longest headers and palette first,
// then, once ReadBmpLayout accepted them, only the bytes they say the
// pixels take; a page over PageWithinLimit is refused from its header, so
// a stream that runs on (/dev/zero) or a header that lies costs no more
// than a true page. Other formats: the whole file, at most
// MaxEncodedBytes. Bytes of no format read: UnreadFileMessage, from the
// first bytes alone. Throws Exception: EmptyFileMessage for no byte at all,
// the decoder's header messages, PageOverLimitMessage(width, height, fit),
// "Stream read error", a file over MaxEncodedBytes.
InputBytes ReadInputBytes(int descriptor, std::uint64_t expected, bool fit);

// ReadStandardInputOnce(fit)
// Reads standard input now (ReadInputBytes), keeping the bytes or the
// error for every later "-": standard input is read once however often "-"
// is named and whichever worker reads it. Call before the workers start.
void ReadStandardInputOnce(bool fit);

class PageFile {
 public:
  // PageFile(file, fit)
  // Reads file (or takes what ReadStandardInputOnce kept for "-", reading
  // it now when that has not run) through ReadInputBytes. Errors: "Cannot
  // open file <file>: <the system's reason>" (a directory too), then
  // ReadInputBytes'.
  PageFile(const std::string& file, bool fit);

  // PageFile(bytes)
  // The same for a whole image file already in memory (the Python module's
  // bytes). Errors: EmptyFileMessage, a file over MaxEncodedBytes in a
  // format other than BMP; a BMP's own errors come with Load.
  explicit PageFile(std::vector<std::uint8_t> bytes);

  // PageCount(limit): 1, or the pages of a multi-page TIFF, at most
  // limit + 1.
  int PageCount(int limit = DefaultMaxPages) const;

  // Load(index, options)
  // Page index into Workspace.WorkImage as PreparePage or PrepareBmpPage
  // leave it. Loading the file's last page lets its bytes go before the
  // page is prepared and read (a later Load fails). A BMP is decoded by the window's decoder, with its errors
  // ("Bitmap image is not valid", ...), held to the reader's page limit.
  PreparedPage Load(int index, const PageOptions& options) const;

 private:
  mutable std::optional<EncodedImage> encoded_;                  // empty: the BMP decoder's bytes
  mutable std::shared_ptr<const std::vector<std::uint8_t>> bmp_;  // shared by every "-"
};

// ReaderMessage(message)
// The reader's words for a message of the read stages: the window's
// Turkish texts become the reader's English ones; others pass unchanged.
std::string ReaderMessage(const std::string& message);
