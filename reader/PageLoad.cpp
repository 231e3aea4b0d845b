// A BMP from a file goes through TBitmap::LoadFromFile like the window's;
// every other page is read into memory, with a bound, and decoded from
// there. The first bytes decide which.
#include "reader/PageLoad.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <vector>

#include "core/Workspace.h"
#include "platform/BmpDecoder.h"
#include "platform/Exception.h"
#include "platform/PlatformMessages.h"

namespace {

const char* const TextFileTooLarge = "file is larger than the reader takes (512 MiB)";

// Appends standard input to bytes until its end or until bytes holds cap,
// whichever comes first.
void ReadStandardInput(std::vector<std::uint8_t>& bytes, std::size_t cap) {
  constexpr std::size_t Chunk = 1 << 16;
  while (bytes.size() < cap) {  // each turn reads at least one byte or ends the loop
    const std::size_t filled = bytes.size();
    bytes.resize(filled + std::min(Chunk, cap - filled));
    const ssize_t got = ::read(STDIN_FILENO, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) {
      bytes.resize(filled);
      continue;
    }
    if (got < 0) throw Exception(SStreamReadError);
    bytes.resize(filled + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
}

ImageFormat FormatOf(const std::vector<std::uint8_t>& bytes) {
  return DetectImageFormat(bytes.data(), std::min(bytes.size(), HeadBytesNeeded));
}

bool DecodedByUs(ImageFormat format) { return format == ImageFormat::Bmp || format == ImageFormat::Unknown; }

// The whole file, at most MaxEncodedBytes; one byte more tells it is larger.
std::vector<std::uint8_t> ReadWholeFile(std::ifstream& stream) {
  std::vector<std::uint8_t> bytes;
  constexpr std::size_t Chunk = 1 << 20;
  while (stream && bytes.size() <= MaxEncodedBytes) {  // each turn reads a chunk or ends the loop
    const std::size_t filled = bytes.size();
    bytes.resize(filled + Chunk);
    stream.read(reinterpret_cast<char*>(bytes.data() + filled), static_cast<std::streamsize>(Chunk));
    bytes.resize(filled + static_cast<std::size_t>(stream.gcount()));
  }
  if (bytes.size() > MaxEncodedBytes) throw Exception(TextFileTooLarge);
  if (stream.bad()) throw Exception(SStreamReadError);
  return bytes;
}

}  // namespace

PageFile::PageFile(const std::string& file) : file_(file) {
  if (file == StdinName) {
    std::vector<std::uint8_t> bytes;
    ReadStandardInput(bytes, HeadBytesNeeded);
    const ImageFormat format = FormatOf(bytes);
    // A BMP decoder never uses more than MaxBmpUsefulBytes.
    const auto bmpCap = static_cast<std::size_t>(MaxBmpUsefulBytes);
    ReadStandardInput(bytes, DecodedByUs(format) ? bmpCap : MaxEncodedBytes + 1);
    if (DecodedByUs(format)) {
      standardInput_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
      return;
    }
    if (bytes.size() > MaxEncodedBytes) throw Exception(TextFileTooLarge);
    encoded_.emplace(std::move(bytes), format);
    return;
  }
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return;  // the BMP decoder says it can't open it, in its own words
  std::uint8_t head[HeadBytesNeeded] = {};
  stream.read(reinterpret_cast<char*>(head), sizeof head);
  const ImageFormat format = DetectImageFormat(head, static_cast<std::size_t>(stream.gcount()));
  if (DecodedByUs(format)) return;
  stream.clear();
  stream.seekg(0);
  encoded_.emplace(ReadWholeFile(stream), format);
}

int PageFile::PageCount() const { return encoded_ ? encoded_->PageCount() : 1; }

PreparedPage PageFile::Load(int index, const PageOptions& options) const {
  if (encoded_) {
    const PixHandle page = encoded_->DecodePage(index);
    return PreparePage(page.get(), options);
  }
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  if (standardInput_) {
    Workspace.WorkImage->LoadFromBytes(standardInput_->data(), standardInput_->size());
  } else {
    Workspace.WorkImage->LoadFromFile(file_);
  }
  return PrepareBmpPage(options);
}
