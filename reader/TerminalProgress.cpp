#include "reader/TerminalProgress.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr auto RedrawEvery = std::chrono::milliseconds(200);

}  // namespace

TerminalProgress::TerminalProgress(std::size_t total) : total_(total), shown_(total > 1 && ::isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() { Clear(); }

void TerminalProgress::Clear() {
  if (!drawn_) return;
  std::fputs("\r\033[K", stderr);  // carriage return, erase to the end of the line
  std::fflush(stderr);
  drawn_ = false;
}

void TerminalProgress::Update(std::size_t done) {
  if (!shown_) return;
  const Clock::time_point now = Clock::now();
  if (done < total_ && drawn_ && now - lastDrawn_ < RedrawEvery) return;
  lastDrawn_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
  std::fprintf(stderr, "\r\033[Kzerdali-read: %zu of %zu files, %.1f pages/s", done, total_, rate);
  std::fflush(stderr);
  drawn_ = true;
}
