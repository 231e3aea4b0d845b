// Test-only stand-ins for the user and the screen. Tests construct a
// ModalScript to answer the open-file dialog and to take every message box
// instead of showing it, a ScopedScreenSize to pretend another screen
// size, and a ScopedFrameUnknownBeforeShow to pretend a window manager that
// tells its frame only once a window is up. The program itself never creates either, and nothing outside C++
// (no option, no environment variable) can switch them on.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/MessageBoxes.h"

// One modal window that would have been shown.
struct ModalEvent {
  enum class Kind { OpenDialog, Box };
  Kind kind;
  // A box: its title and text. An open-file dialog: its Qt name filter and
  // the file name it proposed when it opened.
  std::string Title;
  std::string Text;
  BoxIcon Icon = BoxIcon::None;
  // Top-level windows visible when it came up (the form, for instance).
  int VisibleWindows = 0;
};

// ModalScript
// While one exists (at most one at a time), every TOpenDialog::Execute
// takes the next scripted answer and every box is recorded, not shown.
// Running out of answers raises an Exception naming that, so a test that
// forgot an answer fails with a visible error box instead of hanging.
class ModalScript {
 public:
  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // The next Execute confirms fileName (as if typed and accepted).
  void Confirm(std::string fileName);
  // The next Execute is cancelled.
  void Cancel();

  // Everything shown so far, oldest first.
  const std::vector<ModalEvent>& Events() const noexcept { return events_; }
  // Only the boxes, oldest first.
  std::vector<ModalEvent> Boxes() const;
  std::size_t UnusedAnswers() const noexcept { return answers_.size(); }

  // Called with each event as it is recorded (the start-up probe prints it).
  std::function<void(const ModalEvent&)> OnEvent;

  // For the platform: the installed script, or nullptr in the program.
  static ModalScript* Active() noexcept;
  // For the platform: the answer to one Execute; nullopt means cancel.
  std::optional<std::string> NextAnswer(const std::string& filter, const std::string& proposedName);
  // For the platform: one box that would have been shown.
  void RecordBox(std::string title, std::string text, BoxIcon icon);

 private:
  void Record(ModalEvent event);

  std::deque<std::optional<std::string>> answers_;
  std::vector<ModalEvent> events_;
};

// ScopedScreenSize
// While it exists, Screen reports width x height instead of the primary
// screen's size.
class ScopedScreenSize {
 public:
  ScopedScreenSize(int width, int height);
  ~ScopedScreenSize();
  ScopedScreenSize(const ScopedScreenSize&) = delete;
  ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;
};

// ScopedFrameUnknownBeforeShow
// While it exists, windows learn their frame only once they are shown, as
// under a window manager that does not answer frame requests.
class ScopedFrameUnknownBeforeShow {
 public:
  ScopedFrameUnknownBeforeShow();
  ~ScopedFrameUnknownBeforeShow();
  ScopedFrameUnknownBeforeShow(const ScopedFrameUnknownBeforeShow&) = delete;
  ScopedFrameUnknownBeforeShow& operator=(const ScopedFrameUnknownBeforeShow&) = delete;
};
