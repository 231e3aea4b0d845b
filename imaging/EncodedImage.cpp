// Decoding through the imaging library. Its readers trust the declared
// size and allocate for it, so every page's header is read first and held
// against MaxPageSide; the library checks the data against the header.
#include "imaging/EncodedImage.h"

#include <leptonica/allheaders.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "platform/BmpDecoder.h"
#include "platform/Exception.h"

void PixRelease::operator()(Pix* pix) const noexcept { pixDestroy(&pix); }

namespace {

struct FileClose {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// The format libraries under the imaging library print their own
// complaints on stderr whatever it is told; while one of them decodes,
// stderr goes nowhere, so a bad file gives only the reader's one line.
// The reader is one thread per process, so nothing else writes meanwhile.
class SilencedStandardError {
 public:
  SilencedStandardError() : saved_(::dup(STDERR_FILENO)) {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) ::close(nowhere);
  }
  ~SilencedStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  SilencedStandardError(const SilencedStandardError&) = delete;
  SilencedStandardError& operator=(const SilencedStandardError&) = delete;

 private:
  int saved_;
};

void CheckDeclaredSize(ImageFormat format, bool known, int width, int height, bool fit) {
  if (!known || width <= 0 || height <= 0) throw Exception(InvalidImageMessage(format));
  if (!PageWithinLimit(width, height, fit)) throw Exception(PageOverLimitMessage(width, height, fit));
}

// A decoded page of the size its header declared, without a colour map
// (some of the library's conversions ignore the map of a 1-bit page).
PixHandle Checked(PixHandle pix, ImageFormat format, int width, int height) {
  // A decoder may still hand back a page of another size than its header
  // said; the rest of the reader relies on the checked one.
  if (!pix || pixGetWidth(pix.get()) != width || pixGetHeight(pix.get()) != height) {
    throw Exception(InvalidImageMessage(format));
  }
  if (!pixGetColormap(pix.get())) return pix;
  PixHandle plain(pixRemoveColormap(pix.get(), REMOVE_CMAP_BASED_ON_SRC));
  if (!plain) throw Exception(InvalidImageMessage(format));
  return plain;
}

}  // namespace

std::string InvalidImageMessage(ImageFormat format) {
  return std::string("not a readable ") + ImageFormatName(format) + " image";
}

bool PageWithinLimit(int width, int height, bool fit) {
  if (!fit) return width <= MaxPageSide && height <= MaxPageSide;
  return width <= MaxDecodedSide && height <= MaxDecodedSide &&
         static_cast<std::int64_t>(width) * height <= MaxDecodedPixels;
}

std::string PageOverLimitMessage(int width, int height, bool fit) {
  const std::string size = "page is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, ";
  if (fit) return size + "more than --fit scales down (64 million pixels, 32768 a side)";
  return size + "over the reader's limit of " + std::to_string(MaxPageSide) + " x " + std::to_string(MaxPageSide) +
         "; --fit scales pages of up to 64 million pixels down to 2000 x 2000";
}

void QuietImagingLibrary() { setMsgSeverity(L_SEVERITY_NONE); }

EncodedImage::EncodedImage(std::vector<std::uint8_t> bytes, ImageFormat format)
    : bytes_(std::move(bytes)), format_(format) {}

int EncodedImage::PageCount() const {
  if (format_ != ImageFormat::Tiff) return 1;
  // The library counts TIFF directories only from a stream.
  const std::unique_ptr<std::FILE, FileClose> stream(
      fmemopen(const_cast<std::uint8_t*>(bytes_.data()), bytes_.size(), "rb"));
  const SilencedStandardError quiet;
  l_int32 count = 0;
  if (!stream || tiffGetCount(stream.get(), &count) != 0 || count < 1) {
    throw Exception(InvalidImageMessage(format_));
  }
  return count;
}

PixHandle EncodedImage::DecodePage(int index, bool fit) const {
  const SilencedStandardError quiet;
  l_int32 width = 0, height = 0, bitsPerSample = 0, samplesPerPixel = 0;
  if (format_ == ImageFormat::Tiff) {
    l_int32 resolution = 0, colourMap = 0, compression = 0;
    const bool known = readHeaderMemTiff(bytes_.data(), bytes_.size(), index, &width, &height, &bitsPerSample,
                                         &samplesPerPixel, &resolution, &colourMap, &compression) == 0;
    CheckDeclaredSize(format_, known, width, height, fit);
    return Checked(PixHandle(pixReadMemTiff(bytes_.data(), bytes_.size(), index)), format_, width, height);
  }
  l_int32 libraryFormat = 0, colourMap = 0;
  const bool known = pixReadHeaderMem(bytes_.data(), bytes_.size(), &libraryFormat, &width, &height,
                                      &bitsPerSample, &samplesPerPixel, &colourMap) == 0;
  CheckDeclaredSize(format_, known, width, height, fit);
  return Checked(PixHandle(pixReadMem(bytes_.data(), bytes_.size())), format_, width, height);
}
