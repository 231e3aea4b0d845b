// Decoding by format. The imaging library's readers trust the declared
// size and allocate for it, and some (GIF) decode before anyone can look
// at it, so every page's header is judged here first: held against
// MaxPageSide, and against what the file's length can hold.
#include "imaging/EncodedImage.h"

#include <leptonica/allheaders.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "imaging/ImageHeaders.h"
#include "imaging/ImageMessages.h"
#include "imaging/PbmPage.h"
#include "imaging/PdfModule.h"
#include "imaging/PngPage.h"
#include "imaging/TiffPages.h"
#include "imaging/WebPFrame.h"
#include "platform/Exception.h"

namespace {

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

void CheckDeclaredSize(ImageFormat format, int width, int height, bool fit) {
  if (width <= 0 || height <= 0) throw Exception(InvalidImageMessage(format));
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

// The first frame alone: the bytes up to the end of its data and a trailer,
// so the library decodes one frame, not every frame of an animation.
PixHandle DecodeGif(const std::vector<std::uint8_t>& bytes, bool fit) {
  std::size_t end = 0;
  const DeclaredPage page = GifFirstFrame(bytes.data(), bytes.size(), end);
  CheckDeclaredSize(ImageFormat::Gif, page.Width, page.Height, fit);
  std::vector<std::uint8_t> firstFrame(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end));
  firstFrame.push_back(0x3b);
  PixHandle pix(pixReadMemGif(firstFrame.data(), firstFrame.size()));
  if (!pix) throw Exception(InvalidImageMessage(ImageFormat::Gif));
  // The library draws the frame on the screen or on the frame's own size;
  // either lies within the size judged above.
  if (pixGetWidth(pix.get()) > page.Width || pixGetHeight(pix.get()) > page.Height) {
    throw Exception(InvalidImageMessage(ImageFormat::Gif));
  }
  const int width = pixGetWidth(pix.get()), height = pixGetHeight(pix.get());
  return Checked(std::move(pix), ImageFormat::Gif, width, height);
}

PixHandle DecodeJpeg(const std::vector<std::uint8_t>& bytes, bool fit, bool greyIsEnough) {
  const JpegFrame frame = JpegFrameHeader(bytes.data(), bytes.size());
  CheckDeclaredSize(ImageFormat::Jpeg, frame.Page.Width, frame.Page.Height, fit);
  // A file too short for its blocks would still be decoded whole, into
  // memory for every block, before the decoder found it cut short.
  if (!JpegCanHold(frame, bytes.size()) || !JpegHasEnd(bytes.data(), bytes.size(), frame)) {
    throw Exception(TruncatedImageMessage(ImageFormat::Jpeg));
  }
  // Luminance straight from the decoder when the page is only wanted grey:
  // one byte a pixel instead of four.
  l_int32 warnings = 0;
  PixHandle pix(pixReadMemJpeg(bytes.data(), bytes.size(), 0, 1, &warnings, greyIsEnough ? L_JPEG_READ_LUMINANCE : 0));
  // The decoder fills what a cut file lacks with grey and warns; without
  // its end marker the file was cut, and the page is not what it holds.
  const bool ended = bytes.size() >= 2 && bytes[bytes.size() - 2] == 0xff && bytes.back() == 0xd9;
  if (warnings > 0 && !ended) throw Exception(TruncatedImageMessage(ImageFormat::Jpeg));
  return Checked(std::move(pix), ImageFormat::Jpeg, frame.Page.Width, frame.Page.Height);
}

PixHandle DecodeWithHeader(const std::vector<std::uint8_t>& bytes, ImageFormat format, bool fit) {
  l_int32 libraryFormat = 0, colourMap = 0, width = 0, height = 0, bitsPerSample = 0, samplesPerPixel = 0;
  if (format == ImageFormat::Jpeg2000) {
    const DeclaredPage page = Jpeg2000Header(bytes.data(), bytes.size());
    width = page.Width;
    height = page.Height;
  } else if (pixReadHeaderMem(bytes.data(), bytes.size(), &libraryFormat, &width, &height, &bitsPerSample,
                              &samplesPerPixel, &colourMap) != 0) {
    throw Exception(InvalidImageMessage(format));
  }
  CheckDeclaredSize(format, width, height, fit);
  return Checked(PixHandle(pixReadMem(bytes.data(), bytes.size())), format, width, height);
}

}  // namespace

void QuietImagingLibrary() { setMsgSeverity(L_SEVERITY_NONE); }

EncodedImage::EncodedImage(std::vector<std::uint8_t> bytes, ImageFormat format)
    : bytes_(std::move(bytes)), format_(format) {}
EncodedImage::~EncodedImage() = default;
EncodedImage::EncodedImage(EncodedImage&&) noexcept = default;

int EncodedImage::PageCount(int limit) const {
  if (format_ == ImageFormat::Pdf) {
    if (!pdf_) pdf_ = std::make_unique<PdfDocument>(bytes_.data(), bytes_.size());
    return pdf_->PageCount(limit);
  }
  if (format_ != ImageFormat::Tiff) return 1;
  const SilencedStandardError quiet;
  if (!tiff_) tiff_ = std::make_unique<TiffPages>(bytes_.data(), bytes_.size());
  return tiff_->PageCount(limit);
}

std::optional<PdfPicture> EncodedImage::PdfPictureAsItIs(int index) const {
  if (format_ != ImageFormat::Pdf) return std::nullopt;
  if (!pdf_) pdf_ = std::make_unique<PdfDocument>(bytes_.data(), bytes_.size());
  return pdf_->PictureAsItIs(index);
}

PixHandle EncodedImage::DecodePage(int index, bool fit, bool greyIsEnough, int pdfDpi) const {
  const SilencedStandardError quiet;
  switch (format_) {
    case ImageFormat::Pdf:
      if (!pdf_) pdf_ = std::make_unique<PdfDocument>(bytes_.data(), bytes_.size());
      return pdf_->DecodePage(index, fit, pdfDpi);
    case ImageFormat::Tiff:
      if (!tiff_) tiff_ = std::make_unique<TiffPages>(bytes_.data(), bytes_.size());
      return tiff_->DecodePage(index, fit, !greyIsEnough);
    case ImageFormat::Gif: return DecodeGif(bytes_, fit);
    case ImageFormat::Jpeg: return DecodeJpeg(bytes_, fit, greyIsEnough);
    case ImageFormat::WebP:
      if (IsAnimatedWebP(bytes_.data(), bytes_.size())) return DecodeFirstWebPFrame(bytes_.data(), bytes_.size(), fit);
      return DecodeWithHeader(bytes_, format_, fit);
    case ImageFormat::Png: {
      PixHandle page = DecodePngPage(bytes_.data(), bytes_.size(), fit, !greyIsEnough);
      if (page) return page;
      return DecodeWithHeader(bytes_, format_, fit);  // interlaced
    }
    case ImageFormat::Pnm: {
      PixHandle page = DecodePbmPage(bytes_.data(), bytes_.size(), fit);
      if (page) return page;
      return DecodeWithHeader(bytes_, format_, fit);  // greymaps and pixmaps
    }
    default: return DecodeWithHeader(bytes_, format_, fit);
  }
}
