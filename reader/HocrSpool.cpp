/*
 * Keeps page bytes in a temporary file, or in a string when none could be made; all writing goes
 * through Write, whose failure flag is never cleared, so a later success cannot hide a lost page.
 */
#include "reader/HocrSpool.h"

#include <string>

HocrSpool::HocrSpool() : file_(std::tmpfile()) {}

HocrSpool::~HocrSpool() {
  if (file_ != nullptr) std::fclose(file_);
}

bool HocrSpool::Add(std::string_view pages) {
  // Numbered on the way out, as NumberHocrPages would: no copy of the pages.
  constexpr std::string_view Mark = "; ppageno ";
  std::size_t from = 0;
  for (std::size_t at = pages.find(Mark); at != std::string_view::npos; at = pages.find(Mark, at)) {
    at += Mark.size();
    Write(pages.substr(from, at - from));
    Write(std::to_string(pages_++));
    // Both move to the closing quote, which drops the old number: with four pages counted, ppageno
    // 0 goes out as ppageno 4.
    from = at = pages.find('"', at);
    if (from == std::string_view::npos) return !failed_;  // a number to the end, as NumberHocrPages reads it
  }
  return Write(pages.substr(from));
}

bool HocrSpool::Write(std::string_view bytes) {
  bytes_ += bytes.size();
  if (file_ == nullptr) {
    memory_ += bytes;
  } else if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failed_ = true;
  }
  return !failed_;
}

void HocrSpool::Replay(const std::function<void(std::string_view)>& write) {
  if (file_ == nullptr) {
    write(memory_);
    return;
  }
  std::fflush(file_);
  std::rewind(file_);
  char chunk[1 << 16];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) write({chunk, got});
  // Wherever reading stopped, the next write must append.
  std::fseek(file_, 0, SEEK_END);
}
