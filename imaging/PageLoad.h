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
#include "platform/Bitmap.h"

// The reader's own message for a file of no byte.
inline constexpr const char* EmptyFileMessage = "empty file";

// What one file holds: a BMP page, decoded by the window's decoder as its
// bytes came, or an encoded image's whole file for the other decoders.
struct InputPage {
  std::vector<std::uint8_t> Bytes;     // an encoded image's file
  std::optional<ImageFormat> Encoded;  // empty: a BMP
  std::shared_ptr<TBitmap> Bmp;
  std::shared_ptr<Pix> BmpGrey;        // a BMP read as its grey page (ReadInput's greyBmp)
  bool BmpPure = false;                // ... every pixel of which is black or white
};

// ReadInput(descriptor, expected, fit)
// One file from descriptor (expected: its size when it is a regular file,
// else 0). The first bytes tell the format. A BMP: its declared size held
// to PageWithinLimit, then the window's stream decoder goes on from the
// bytes already read (TBitmap::LoadFromDescriptor): headers first, then
// only the bytes they say the pixels take, so a stream that runs on
// (/dev/zero) or a header that lies costs no more than a true page. Other
// formats: the whole file, at most MaxEncodedBytes. Bytes of no format
// read: UnreadFileMessage, from the first bytes alone. Throws Exception:
// EmptyFileMessage for no byte at all, the decoder's messages ("Stream read
// error", "Bitmap image is not valid"), PageOverLimitMessage(width,
// height, fit), a file over MaxEncodedBytes.
// greyBmp: a BMP goes row by row into its grey page (ReadBmpGreyPage),
// never as the window's bitmap.
InputPage ReadInput(int descriptor, std::uint64_t expected, bool fit, bool greyBmp = false);

class PageFile {
 public:
  // PageFile(file, fit)
  // Reads file through ReadInput (standard input is the reading room's:
  // OpenPageFile). Errors: "Cannot open file <file>: <the system's
  // reason>" (a directory too), then ReadInput's. greyBmp: a BMP is read as
  // its grey page (ReadInput), for a Load whose options want an ink page
  // through the black-and-white step.
  PageFile(const std::string& file, bool fit, bool greyBmp = false);

  // PageFile(input, take)
  // The file ReadInput read already (standard input, read once for every
  // "-"): its page taken from input when take, else copied (a BMP page
  // shared, each Load copying it). Errors: EmptyFileMessage when input no
  // longer holds a page (an earlier take had it).
  PageFile(InputPage& input, bool take);

  // PageFile(bytes)
  // The same for a whole image file already in memory (the Python module's
  // bytes): a BMP decoded by the window's decoder from memory. Errors:
  // EmptyFileMessage, UnreadFileMessage, a file over MaxEncodedBytes in a
  // format other than BMP, a BMP's own.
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
  mutable std::optional<EncodedImage> encoded_;  // empty: a BMP
  mutable std::shared_ptr<TBitmap> bmp_;         // this file's own page, moved out by Load
  std::shared_ptr<const TBitmap> sharedBmp_;     // standard input's page, copied by every "-"
  mutable std::shared_ptr<Pix> bmpGrey_;         // a BMP as its grey page, moved out by Load
  bool bmpPure_ = false;
};
