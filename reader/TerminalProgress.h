// The progress line on a terminal: files done of total, the share done,
// files per second and, once a few files are read, the time left,
// rewritten in place on stderr. Silent when stderr is not a terminal or
// when there is only one file.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

class TerminalProgress {
 public:
  // Shown only when total > 1 and stderr is a terminal.
  explicit TerminalProgress(std::size_t total);
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  // Clear(): wipes the line, before anything else goes to stderr.
  void Clear();
  // Update(done): redraws the line, at most a few times a second, and
  // always for the last file.
  void Update(std::size_t done);

 private:
  using Clock = std::chrono::steady_clock;
  std::size_t total_;
  bool shown_;
  bool drawn_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDrawn_{};
};

// FilesBeforeEstimate: files read before the time left is shown; the first
// ones carry the start-up and say little about the rest.
inline constexpr std::size_t FilesBeforeEstimate = 3;

// ProgressLine(done, total, seconds): the line's text after seconds spent
// on done files of total; the time left assumes the files to come take as
// long as those done.
// Example: (30, 120, 12.0) -> "30 of 120 files (25 %), 2.5 files/s, 36 s left".
std::string ProgressLine(std::size_t done, std::size_t total, double seconds);
