// Every page goes through one descriptor read: whatever the file is, what
// is read is bounded by what its format and headers need, and nothing
// waits on a file's size that a stream does not have.
#include "imaging/PageLoad.h"

#include <leptonica/allheaders.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/Limits.h"
#include "core/Workspace.h"
#include "platform/Exception.h"
#include "platform/PlatformMessages.h"
#include "imaging/BmpPage.h"
#include "imaging/ImageFormat.h"
#include "imaging/InputFile.h"
#include "imaging/ImageMessages.h"
#include "imaging/PixConversion.h"
#include "imaging/UnreadFormats.h"

namespace {

const char* const TextFileTooLarge = "file is larger than the reader takes (512 MiB)";

// File header, the longest info header, the masks after a 40-byte one, a
// full 8-bit palette: every byte ReadBmpLayout may look at.
constexpr std::size_t LongestHeaders = 14 + 124 + 12 + 256 * 4;
static_assert(LongestHeaders >= HeadBytesNeeded);
// Chunk by which a stream's buffer grows; a regular file's is sized once.
constexpr std::size_t StreamChunk = std::size_t{1} << 20;

// Reads into bytes[filled .. wanted) until full or the end; returns the new
// fill. expected: the file's size when known. Each turn reads at least one
// byte or ends the loop.
std::size_t ReadInto(int descriptor, std::vector<std::uint8_t>& bytes, std::size_t filled, std::size_t wanted,
                     std::size_t expected) {
  while (filled < wanted) {
    if (filled == bytes.size() && filled != 0 && filled == expected) {
      // As long as the file said: the end is looked for with one byte, not
      // by a buffer twice the file's size.
      std::uint8_t next = 0;
      const ssize_t got = ::read(descriptor, &next, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw Exception(SStreamReadError);
      if (got == 0) break;
      bytes.resize(std::min(wanted, filled + StreamChunk));
      bytes[filled++] = next;
      continue;
    }
    if (filled == bytes.size()) {
      bytes.resize(std::min(wanted, std::max({bytes.size() * 2, filled + StreamChunk, expected})));
    }
    const ssize_t got = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw Exception(SStreamReadError);
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

// The decoder's bounds for the reader: any page PageWithinLimit allows.
constexpr BmpLimits ReaderBmpLimits{MaxDecodedSide, std::int64_t{MaxPageSide} * MaxPageSide};

std::int64_t LittleEndian(const std::uint8_t* at, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
  return bytes == 4 ? static_cast<std::int32_t>(value) : static_cast<std::int64_t>(value);
}

// A BMP's declared size held to the page limit before the decoder's own
// checks, which would call a page over it merely "not valid".
void RefuseBmpOverLimit(const std::uint8_t* head, std::size_t size, bool fit) {
  constexpr std::size_t InfoAt = 14;
  if (size < InfoAt + 12) return;  // the decoder says the header is cut short
  const bool core = LittleEndian(head + InfoAt, 4) == 12;
  const std::int64_t width = LittleEndian(head + InfoAt + 4, core ? 2 : 4);
  std::int64_t height = LittleEndian(head + InfoAt + (core ? 6 : 8), core ? 2 : 4);
  if (height < 0) height = -height;  // top-down rows
  if (width <= 0 || height <= 0) return;
  const auto shown = [](std::int64_t side) { return static_cast<int>(std::min<std::int64_t>(side, INT32_MAX)); };
  if (width > INT32_MAX || height > INT32_MAX || !PageWithinLimit(shown(width), shown(height), fit)) {
    throw Exception(PageOverLimitMessage(shown(width), shown(height), fit));
  }
}

// A JPEG's own bytes where a PDF takes them as they are; else the page as
// decoded, in its smallest lossless form.
PdfPicture PictureOf(const EncodedImage& file, int index, Pix* decoded) {
  // A scanned PDF page's own stream, drawn at its own pixels for the read.
  if (std::optional<PdfPicture> own = file.PdfPictureAsItIs(index);
      own && own->Width == pixGetWidth(decoded) && own->Height == pixGetHeight(decoded)) {
    return std::move(*own);
  }
  if (file.Format() == ImageFormat::Jpeg) {
    PdfPicture picture = PdfPictureOfJpeg(file.Bytes(), decoded);
    if (!picture.Filter.empty()) return picture;
  }
  return PdfPictureOf(decoded);
}

std::string CannotOpen(const std::string& file, int error) {
  return FormatMessage(SCannotOpenFile, file) + ": " + std::strerror(error);
}

std::uint32_t Big32(const std::uint8_t* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// A PNG read chunk by chunk to the end of its IEND chunk: what follows
// the image (a file padded, or two files joined) is never read. A chunk
// that runs past the file's end leaves the rest to the decoder, which says
// the file is truncated. Each turn passes one chunk, at least 12 bytes.
std::size_t ReadPngToItsEnd(int descriptor, std::vector<std::uint8_t>& bytes, std::size_t filled, std::size_t expected) {
  constexpr std::size_t Signature = 8, ChunkFrame = 12;  // length, type, CRC
  std::size_t chunk = Signature;
  for (;;) {
    filled = ReadInto(descriptor, bytes, filled, chunk + 8, expected);
    if (filled < chunk + 8) return filled;
    const std::size_t next = chunk + ChunkFrame + Big32(bytes.data() + chunk);
    if (next > MaxEncodedBytes) return ReadInto(descriptor, bytes, filled, MaxEncodedBytes + 1, expected);
    if (std::memcmp(bytes.data() + chunk + 4, "IEND", 4) == 0) return ReadInto(descriptor, bytes, filled, next, expected);
    chunk = next;
  }
}

// A WebP file read to the end its RIFF header declares.
std::size_t ReadWebPToItsEnd(int descriptor, std::vector<std::uint8_t>& bytes, std::size_t filled, std::size_t expected) {
  const std::uint32_t riff = std::uint32_t{bytes[4]} | std::uint32_t{bytes[5]} << 8 | std::uint32_t{bytes[6]} << 16 |
                             std::uint32_t{bytes[7]} << 24;
  const std::size_t end = std::min<std::size_t>(std::size_t{riff} + 8, MaxEncodedBytes + 1);
  return ReadInto(descriptor, bytes, filled, end, expected);
}

}  // namespace

InputPage ReadInput(int descriptor, std::uint64_t expected, bool fit, bool greyBmp) {
  const auto expectedBytes = static_cast<std::size_t>(std::min<std::uint64_t>(expected, SIZE_MAX));
  InputPage input;
  std::vector<std::uint8_t>& bytes = input.Bytes;
  std::size_t filled = ReadInto(descriptor, bytes, 0, LongestHeaders, expectedBytes);
  if (filled == 0) throw Exception(EmptyFileMessage);
  const ImageFormat format = DetectImageFormat(bytes.data(), std::min(filled, HeadBytesNeeded));
  if (format == ImageFormat::Unknown) throw Exception(UnreadFileMessage(bytes.data(), filled));
  if (format == ImageFormat::Bmp) {
    // The window's decoder goes on from the bytes already read, headers
    // first, then only the bytes they say the pixels take, row by row.
    RefuseBmpOverLimit(bytes.data(), filled, fit);
    if (greyBmp) {
      BmpGreyPage page = ReadBmpGreyPage(descriptor, ReaderBmpLimits, {bytes.data(), filled});
      input.BmpGrey = std::shared_ptr<Pix>(std::move(page.Grey));
      input.BmpPure = page.Pure;
      std::vector<std::uint8_t>().swap(bytes);
      return input;
    }
    input.Bmp = std::make_shared<TBitmap>();
    input.Bmp->LoadFromDescriptor(descriptor, ReaderBmpLimits, {bytes.data(), filled});
    std::vector<std::uint8_t>().swap(bytes);
    return input;
  }
  // Files that say where they end are read to there; the rest whole.
  if (format == ImageFormat::Png && filled >= 8) {
    filled = ReadPngToItsEnd(descriptor, bytes, filled, expectedBytes);
  } else if (format == ImageFormat::WebP) {
    filled = ReadWebPToItsEnd(descriptor, bytes, filled, expectedBytes);
  } else {
    filled = ReadInto(descriptor, bytes, filled, MaxEncodedBytes + 1, expectedBytes);
  }
  if (filled > MaxEncodedBytes) throw Exception(TextFileTooLarge);
  input.Encoded = format;
  bytes.resize(filled);
  return input;
}

PageFile::PageFile(InputPage& input, bool take) {
  if (input.Encoded) {
    encoded_.emplace(take ? std::move(input.Bytes) : input.Bytes, *input.Encoded);
    if (take) input.Encoded.reset();
  } else if (take) {
    bmp_ = std::move(input.Bmp);
  } else {
    sharedBmp_ = input.Bmp;
  }
  if (!encoded_ && !bmp_ && !sharedBmp_) throw Exception(EmptyFileMessage);  // taken by an earlier "-"
}

PageFile::PageFile(const std::string& file, bool fit, bool greyBmp) {
  const int descriptor = OpenInput(file);
  if (descriptor < 0 && errno == ETIMEDOUT) throw Exception(NothingCameMessage());
  if (descriptor < 0) throw Exception(CannotOpen(file, errno));
  struct Closer {
    int descriptor;
    ~Closer() { ::close(descriptor); }
  } closer{descriptor};
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) throw Exception(CannotOpen(file, errno));
  if (S_ISDIR(status.st_mode)) throw Exception(CannotOpen(file, EISDIR));
  const std::uint64_t size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
  InputPage input = ReadInput(descriptor, size, fit, greyBmp);
  if (input.Encoded) encoded_.emplace(std::move(input.Bytes), *input.Encoded);
  bmp_ = std::move(input.Bmp);
  bmpGrey_ = std::move(input.BmpGrey);
  bmpPure_ = input.BmpPure;
}

PageFile::PageFile(std::vector<std::uint8_t> bytes) {
  if (bytes.empty()) throw Exception(EmptyFileMessage);
  const ImageFormat format = DetectImageFormat(bytes.data(), std::min(bytes.size(), HeadBytesNeeded));
  if (format == ImageFormat::Unknown) {
    throw Exception(UnreadFileMessage(bytes.data(), std::min(bytes.size(), LongestHeaders)));
  }
  if (format != ImageFormat::Bmp) {
    if (bytes.size() > MaxEncodedBytes) throw Exception(TextFileTooLarge);
    encoded_.emplace(std::move(bytes), format);
  } else {
    bmp_ = std::make_shared<TBitmap>();
    bmp_->LoadFromBytes(bytes.data(), bytes.size(), ReaderBmpLimits);
  }
}

int PageFile::PageCount(int limit) const { return encoded_ ? encoded_->PageCount(limit) : 1; }

PreparedPage PageFile::Load(int index, const PageOptions& options) const {
  if (bmpGrey_) {
    PixHandle grey(pixClone(bmpGrey_.get()));
    bmpGrey_.reset();
    return PrepareBmpGreyPage(std::move(grey), bmpPure_, options);
  }
  if (!encoded_ && !bmp_ && !sharedBmp_) throw Exception("the file's pages were all read");
  if (encoded_) {
    const bool greyIsEnough = options.BlackAndWhite.Mode != BinarizeMode::None;
    PixHandle page = encoded_->DecodePage(index, options.Fit, greyIsEnough, options.PdfDpi);
    std::shared_ptr<const PdfPicture> picture;
    if (options.KeepPicture) picture = std::make_shared<const PdfPicture>(PictureOf(*encoded_, index, page.get()));
    // The file is done with once its last page is decoded: the read's own
    // memory need not sit beside it.
    if (index + 1 >= std::min(encoded_->PageCount(options.MaxPages), options.MaxPages)) encoded_.reset();
    PreparedPage prepared = PreparePage(std::move(page), options);
    prepared.Picture = std::move(picture);
    return prepared;
  }
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  if (bmp_) {
    *Workspace.WorkImage = std::move(*bmp_);  // the page moves in: no second copy
    bmp_.reset();
  } else {
    *Workspace.WorkImage = *sharedBmp_;
  }
  std::shared_ptr<const PdfPicture> picture;
  if (options.KeepPicture) picture = std::make_shared<const PdfPicture>(PdfPictureOf(BitmapToColour(*Workspace.WorkImage).get()));
  PreparedPage prepared = PrepareBmpPage(options);
  prepared.Picture = std::move(picture);
  return prepared;
}
