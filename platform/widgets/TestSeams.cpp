// The test-only ModalScript and ScopedScreenSize. Nothing in the program
// creates them; the dialog, the boxes and the screen only ask whether a
// test has.
#include "platform/widgets/TestSeams.h"

#include <QApplication>
#include <QWidget>

#include "platform/Exception.h"
#include "platform/widgets/Screen.h"
#include "platform/widgets/WindowFrame.h"

namespace {

// The one installed script, or null when dialogs and boxes are to run for real; the constructor
// sets it and the destructor clears it.
ModalScript* activeScript = nullptr;

int CountVisibleWindows() {
  int count = 0;
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) ++count;
  }
  return count;
}

}  // namespace

ModalScript::ModalScript() {
  // Throwing before the assignment leaves the first script active, and the destructor does not run
  // for an object whose constructor threw.
  if (activeScript != nullptr) throw Exception("a ModalScript is already installed");
  activeScript = this;
}

ModalScript::~ModalScript() { activeScript = nullptr; }

void ModalScript::Confirm(std::string fileName) { answers_.emplace_back(std::move(fileName)); }

// An empty optional in the queue stands for cancel; it is used up in order with the confirmed
// names.
void ModalScript::Cancel() { answers_.emplace_back(std::nullopt); }

std::vector<ModalEvent> ModalScript::Boxes() const {
  std::vector<ModalEvent> boxes;
  for (const ModalEvent& event : events_) {
    if (event.kind == ModalEvent::Kind::Box) boxes.push_back(event);
  }
  return boxes;
}

ModalScript* ModalScript::Active() noexcept { return activeScript; }

std::optional<std::string> ModalScript::NextAnswer(const std::string& filter, const std::string& proposedName) {
  // Recorded before the queue is checked, so a run without an answer still shows up among the
  // events, and an OnEvent handler can still queue the answer this call takes.
  Record(ModalEvent{ModalEvent::Kind::OpenDialog, filter, proposedName, BoxIcon::None, 0});
  if (answers_.empty()) throw Exception("ModalScript: the open-file dialog ran with no answer left");
  std::optional<std::string> answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

void ModalScript::RecordBox(std::string title, std::string text, BoxIcon icon) {
  Record(ModalEvent{ModalEvent::Kind::Box, std::move(title), std::move(text), icon, 0});
}

void ModalScript::Record(ModalEvent event) {
  // Replaces the 0 the callers pass. The scripted dialog or box is never opened, so it is not in
  // the count.
  event.VisibleWindows = CountVisibleWindows();
  events_.push_back(std::move(event));
  if (OnEvent) OnEvent(events_.back());
}

ScopedScreenSize::ScopedScreenSize(int width, int height) { Screen->OverrideSize(width, height); }

// Goes back to the real screen's size, not to an override set earlier, since TScreen holds just
// one.
ScopedScreenSize::~ScopedScreenSize() { Screen->ClearOverride(); }

ScopedFrameUnknownBeforeShow::ScopedFrameUnknownBeforeShow() { SetFrameKnownBeforeShow(false); }

ScopedFrameUnknownBeforeShow::~ScopedFrameUnknownBeforeShow() { SetFrameKnownBeforeShow(true); }
