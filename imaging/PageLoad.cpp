// Every page goes through one descriptor read: whatever the file is, what
// is read is bounded by what its format and headers need, and nothing
// waits on a file's size that a stream does not have.
#include "imaging/PageLoad.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/Limits.h"
#include "core/UserTexts.h"
#include "core/Workspace.h"
#include "platform/BmpLayout.h"
#include "platform/Exception.h"
#include "platform/PlatformMessages.h"
#include "imaging/ImageFormat.h"
#include "imaging/ImageMessages.h"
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

// Bytes the pixels of a checked layout take after DataOffset. RLE has no
// fixed size: the most a page of this size can sensibly use (two bytes a
// pixel, an end mark a row) bounds it.
std::uint64_t PixelBytes(const BmpLayout& layout) {
  const auto width = static_cast<std::uint64_t>(layout.Width);
  const auto height = static_cast<std::uint64_t>(layout.Height);
  if (layout.Compression == BmpCompression::Rle8 || layout.Compression == BmpCompression::Rle4) {
    return 2 * (width + 1) * height + 2;
  }
  const std::uint64_t stride = (width * static_cast<std::uint64_t>(layout.BitsPerPixel) + 31) / 32 * 4;
  return stride * height;
}

struct StandardInputRead {
  std::shared_ptr<const InputBytes> Input;
  std::string Error;  // not empty: the read failed
};
std::optional<StandardInputRead> StandardInput;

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

std::string CannotOpen(const std::string& file, int error) {
  return FormatMessage(SCannotOpenFile, file) + ": " + std::strerror(error);
}

}  // namespace

InputBytes ReadInputBytes(int descriptor, std::uint64_t expected, bool fit) {
  const auto expectedBytes = static_cast<std::size_t>(std::min<std::uint64_t>(expected, SIZE_MAX));
  InputBytes input;
  std::vector<std::uint8_t>& bytes = input.Bytes;
  std::size_t filled = ReadInto(descriptor, bytes, 0, LongestHeaders, expectedBytes);
  if (filled == 0) throw Exception(EmptyFileMessage);
  const ImageFormat format = DetectImageFormat(bytes.data(), std::min(filled, HeadBytesNeeded));
  if (format == ImageFormat::Unknown) throw Exception(UnreadFileMessage(bytes.data(), filled));
  if (format != ImageFormat::Bmp) {
    filled = ReadInto(descriptor, bytes, filled, MaxEncodedBytes + 1, expectedBytes);
    if (filled > MaxEncodedBytes) throw Exception(TextFileTooLarge);
    input.Encoded = format;
  } else if (RefuseBmpOverLimit(bytes.data(), filled, fit); filled == LongestHeaders) {
    // (a shorter read is the whole file: the decoder judges it)
    const BmpLayout layout = ReadBmpLayout(bytes.data(), filled, ReaderBmpLimits);
    if (!PageWithinLimit(layout.Width, layout.Height, fit)) {
      throw Exception(PageOverLimitMessage(layout.Width, layout.Height, fit));
    }
    // Both terms are bounded by the decoder's limits, so the sum fits.
    const std::uint64_t needed = layout.DataOffset + PixelBytes(layout);
    filled = ReadInto(descriptor, bytes, filled, static_cast<std::size_t>(needed), expectedBytes);
  }
  bytes.resize(filled);
  return input;
}

void ReadStandardInputOnce(bool fit) {
  if (StandardInput) return;
  StandardInput.emplace();
  try {
    StandardInput->Input = std::make_shared<const InputBytes>(ReadInputBytes(STDIN_FILENO, 0, fit));
  } catch (const std::exception& error) {
    StandardInput->Error = error.what();
  }
}

PageFile::PageFile(const std::string& file, bool fit) {
  std::shared_ptr<const InputBytes> input;
  if (file == StdinName) {
    ReadStandardInputOnce(fit);
    if (!StandardInput->Error.empty()) throw Exception(StandardInput->Error);
    input = StandardInput->Input;
  } else {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) throw Exception(CannotOpen(file, errno));
    struct Closer {
      int descriptor;
      ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) throw Exception(CannotOpen(file, errno));
    if (S_ISDIR(status.st_mode)) throw Exception(CannotOpen(file, EISDIR));
    const std::uint64_t size = S_ISREG(status.st_mode) ? static_cast<std::uint64_t>(status.st_size) : 0;
    input = std::make_shared<const InputBytes>(ReadInputBytes(descriptor, size, fit));
  }
  if (input->Encoded) {
    encoded_.emplace(input->Bytes, *input->Encoded);
  } else {
    bmp_ = std::shared_ptr<const std::vector<std::uint8_t>>(input, &input->Bytes);
  }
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
    bmp_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  }
}

int PageFile::PageCount(int limit) const { return encoded_ ? encoded_->PageCount(limit) : 1; }

PreparedPage PageFile::Load(int index, const PageOptions& options) const {
  if (!encoded_ && !bmp_) throw Exception("the file's pages were all read");
  if (encoded_) {
    const bool greyIsEnough = options.BlackAndWhite.Mode != BinarizeMode::None;
    PixHandle page = encoded_->DecodePage(index, options.Fit, greyIsEnough);
    // The file is done with once its last page is decoded: the read's own
    // memory need not sit beside it.
    if (index + 1 >= std::min(encoded_->PageCount(options.MaxPages), options.MaxPages)) encoded_.reset();
    return PreparePage(std::move(page), options);
  }
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  Workspace.WorkImage->LoadFromBytes(bmp_->data(), bmp_->size(), ReaderBmpLimits);
  bmp_.reset();
  return PrepareBmpPage(options);
}

std::string ReaderMessage(const std::string& message) {
  if (message == TextImageTooLarge) {
    const TBitmap* page = Workspace.WorkImage.get();
    return page ? PageOverLimitMessage(page->Width(), page->Height(), false) : message;
  }
  if (message == TextTooManyMarks) return TooManyMarksMessage;
  return message;
}
