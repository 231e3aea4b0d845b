// Reading the --files-from list: the whole list first, then the split, so
// a list that cannot be read adds no name at all.
#include "reader/FileList.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "imaging/InputFile.h"

std::vector<std::string> SplitFileList(const std::string& text, bool nulSeparated) {
  const char end = nulSeparated ? '\0' : '\n';
  std::vector<std::string> names;
  for (std::size_t at = 0; at < text.size();) {  // each turn consumes at least one byte
    std::size_t stop = text.find(end, at);
    if (stop == std::string::npos) stop = text.size();
    if (stop > at) names.push_back(text.substr(at, stop - at));
    at = stop + 1;
  }
  return names;
}

bool ReadFileList(const std::string& source, bool nulSeparated, std::vector<std::string>& names, std::string& error) {
  const bool fromStdin = source == "-";
  const int descriptor = fromStdin ? STDIN_FILENO : OpenInput(source);
  if (descriptor < 0) {
    error = "cannot open file list " + source + ": " + (errno == ETIMEDOUT ? NothingCameMessage() : std::strerror(errno));
    return false;
  }
  std::string text;
  char chunk[1 << 16];
  for (;;) {  // each turn reads at least one byte or ends the loop; the size cap bounds it
    const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read file list " + source + ": " + std::strerror(errno);
      break;
    }
    if (got == 0) break;
    if (text.size() + static_cast<std::size_t>(got) > MaxFileListBytes) {
      error = "file list " + source + " is longer than " + std::to_string(MaxFileListBytes >> 20) + " MiB";
      break;
    }
    text.append(chunk, static_cast<std::size_t>(got));
  }
  if (!fromStdin) ::close(descriptor);
  if (!error.empty()) return false;
  for (std::string& name : SplitFileList(text, nulSeparated)) names.push_back(std::move(name));
  return true;
}
