// A page from a file goes through TBitmap::LoadFromFile like the window's;
// a page from standard input is read into memory first, with the same
// bound, and decoded from there.
#include "reader/PageLoad.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "core/Limits.h"
#include "core/UserTexts.h"
#include "core/Workspace.h"
#include "platform/BmpDecoder.h"
#include "platform/Exception.h"
#include "platform/PlatformMessages.h"

namespace {

// Reads standard input to its end or to MaxBmpUsefulBytes, whichever
// comes first; bytes past the cap can never belong to an accepted image.
std::vector<std::uint8_t> ReadStandardInput() {
  constexpr std::size_t Chunk = 1 << 16;
  const std::size_t cap = static_cast<std::size_t>(MaxBmpUsefulBytes);
  std::vector<std::uint8_t> bytes;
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
  return bytes;
}

}  // namespace

void LoadPage(const std::string& file) {
  if (!Workspace.WorkImage) Workspace.WorkImage = std::make_unique<TBitmap>();
  if (file == StdinName) {
    const std::vector<std::uint8_t> bytes = ReadStandardInput();
    Workspace.WorkImage->LoadFromBytes(bytes.data(), bytes.size());
  } else {
    Workspace.WorkImage->LoadFromFile(file);
  }
  if (Workspace.WorkImage->Width() > MaxImageSide || Workspace.WorkImage->Height() > MaxImageSide) {
    throw Exception(TextImageTooLarge);
  }
}
