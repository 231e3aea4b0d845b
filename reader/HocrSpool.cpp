/*
 * Add numbers each batch of pages from the running count before storing it, and Replay copies the
 * stored bytes out from the beginning.
 */
#include "reader/HocrSpool.h"

#include "reader/Hocr.h"

HocrSpool::HocrSpool() : file_(std::tmpfile()) {}

HocrSpool::~HocrSpool() {
  if (file_ != nullptr) std::fclose(file_);
}

bool HocrSpool::Add(std::string pages) {
  pages_ += NumberHocrPages(pages, pages_);
  if (file_ == nullptr) {
    memory_ += pages;
    return true;
  }
  return std::fwrite(pages.data(), 1, pages.size(), file_) == pages.size();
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
  // Back to the end, so that a later Add appends after what was replayed.
  std::fseek(file_, 0, SEEK_END);
}
