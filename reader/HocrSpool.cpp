#include "reader/HocrSpool.h"

#include "reader/Hocr.h"

HocrSpool::HocrSpool() : file_(std::tmpfile()) {}

HocrSpool::~HocrSpool() {
  if (file_ != nullptr) std::fclose(file_);
}

bool HocrSpool::Add(std::string pages) {
  pages_ += NumberHocrPages(pages, pages_);
  return Write(pages);
}

bool HocrSpool::Write(std::string_view bytes) {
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
  std::fseek(file_, 0, SEEK_END);
}
