// TButton (a push button with a caption and a click event) and TMemo (a
// multi-line text box whose Lines the program adds to).
#pragma once

#include <string>

#include "platform/widgets/Controls.h"

class QPlainTextEdit;

class TButton : public TControl {
 public:
  // A 75 x 25 button captioned "" on owner's client area.
  explicit TButton(TForm* owner);

  std::string Caption() const;
  void SetCaption(const std::string& text);

  // Runs, through Application->HandleEvent, when the user clicks an enabled
  // button.
  TNotifyEvent OnClick;
};

// TMemoLines
// The memo's text as lines, as the user sees them apart from wrapping.
class TMemoLines {
 public:
  explicit TMemoLines(QPlainTextEdit& editor) : editor_(editor) {}

  // Add(text)
  // Appends text as a new last line; the earlier lines stay.
  void Add(const std::string& text);
  // Replaces everything with text (one line unless it holds line breaks).
  void SetText(const std::string& text);
  int Count() const;
  // Line index, 0 <= index < Count().
  std::string operator[](int index) const;

 private:
  QPlainTextEdit& editor_;
};

class TMemo : public TControl {
 public:
  // An empty 185 x 89 memo on owner's client area; Tab moves on to the
  // next control instead of typing a tab.
  explicit TMemo(TForm* owner);

  TMemoLines* const Lines;
  ~TMemo() override;
};
