// Per-page output files. Written with POSIX calls so that a full disk is
// seen at the write or the close that fails, not lost in a stream buffer.
#include "reader/OutputFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include "reading/PageFiles.h"

namespace {

// A page of a multi-page file is named "file.tif[2]": its stem is the
// file's with "-2", so the pages' files do not replace each other.
std::string Stem(const std::string& file) {
  if (file == StdinName) return "stdin";
  const std::size_t open = file.rfind('[');
  const bool page = file.size() > 2 && file.back() == ']' && open != std::string::npos && open + 2 < file.size() &&
                    file.find_first_not_of("0123456789", open + 1) == file.size() - 1;
  if (!page) return std::filesystem::path(file).stem().string();
  return std::filesystem::path(file.substr(0, open)).stem().string() + "-" +
         file.substr(open + 1, file.size() - open - 2);
}

}  // namespace

std::string PageFileName(const std::string& directory, const std::string& file, const std::string& suffix) {
  return (std::filesystem::path(directory) / (Stem(file) + suffix)).string();
}

std::vector<long> EarlierSameName(const std::vector<std::string>& files) {
  std::unordered_map<std::string, long> first;
  std::vector<long> earlier(files.size(), -1);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto [at, fresh] = first.try_emplace(Stem(files[i]), static_cast<long>(i));
    if (!fresh && files[i] != files[static_cast<std::size_t>(at->second)]) earlier[i] = at->second;  // the same name twice writes the same bytes
  }
  return earlier;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  const auto fail = [&](int error) { return std::runtime_error("cannot write " + path + ": " + std::strerror(error)); };
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) throw fail(errno);
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {  // each turn writes at least one byte or ends the loop
    const ssize_t done = ::write(descriptor, data, left);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      const int error = done < 0 ? errno : EIO;
      ::close(descriptor);
      throw fail(error);
    }
    data += done;
    left -= static_cast<std::size_t>(done);
  }
  if (::close(descriptor) != 0) throw fail(errno);
}
