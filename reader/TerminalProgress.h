// The progress line on a terminal: files done of total and pages per
// second, rewritten in place on stderr. Silent when stderr is not a
// terminal or when there is only one file.
#pragma once

#include <chrono>
#include <cstddef>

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
