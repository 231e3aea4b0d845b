/*
 * Keeps one status line on stderr, redrawn in place. Update decides whether a redraw is due and
 * prints ProgressLine's text; Clear erases it, does nothing when no line is drawn, and also runs
 * on destruction. The two share drawn_, so the first Update after a Clear redraws without waiting
 * out the interval.
 */
#include "reader/TerminalProgress.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr auto RedrawEvery = std::chrono::milliseconds(200);

// "45 s", "3 min 05 s", "2 h 07 min": seconds rounded up, as a wait is.
std::string Duration(double seconds) {
  // Rounding before the unit is chosen turns 59.2 into 60, shown as "1 min 00 s" and not "60 s".
  const long whole = static_cast<long>(std::ceil(seconds));
  char text[48];
  if (whole < 60) std::snprintf(text, sizeof text, "%ld s", whole);
  else if (whole < 3600) std::snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
  else std::snprintf(text, sizeof text, "%ld h %02ld min", whole / 3600, whole % 3600 / 60);
  return text;
}

}  // namespace

std::string ProgressLine(std::size_t done, std::size_t total, double seconds) {
  // A total of zero counts as complete, which avoids the division.
  const double share = total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0;
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
  char head[96];
  // Rounded down, so 100 % only when every file is done.
  std::snprintf(head, sizeof head, "%zu of %zu files (%d %%), %.1f files/s", done, total,
                static_cast<int>(std::floor(share)), rate);
  std::string line = head;
  if (done >= FilesBeforeEstimate && done < total && seconds > 0) {
    line += ", " + Duration(seconds / static_cast<double>(done) * static_cast<double>(total - done)) + " left";
  }
  return line;
}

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
  // A skipped call leaves lastDrawn_ alone, so the interval runs from the last real redraw.
  if (done < total_ && drawn_ && now - lastDrawn_ < RedrawEvery) return;
  lastDrawn_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // Erasing first keeps a shorter line from showing the tail of a longer one.
  std::fprintf(stderr, "\r\033[Kzerdali-read: %s", ProgressLine(done, total_, seconds).c_str());
  std::fflush(stderr);
  drawn_ = true;
}
