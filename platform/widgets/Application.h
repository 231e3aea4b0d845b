// TApplication and the global Application: starts Qt, creates the forms,
// runs the message loop, and is the one place that catches an error raised
// in an event handler and shows it in the error box.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/widgets/Classes.h"

class QApplication;
class QLocale;
class QTranslator;
class TForm;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // DisplayAvailable()
  // Whether Qt can open windows here, asked before Initialize(): false when
  // it would start on X11 with no X server answering, or on Wayland with
  // no Wayland display, which Qt cannot survive.
  bool DisplayAvailable() const;

  // Initialize()
  // Starts Qt, in Qt's translation for the user's language where there is
  // one. The platform is the user's choice (QT_QPA_PLATFORM), else X11
  // wherever an X server is named, through XWayland on a Wayland desktop
  // too, since only there may a program place its own window; else Wayland.
  // Call once, before any form is created.
  void Initialize();

  // InstallQtTranslation(locale)
  // Makes Qt's own texts (the open-file dialog's, for one) speak locale's
  // language, replacing an earlier choice; false, and Qt's English, where
  // Qt has no translation for it.
  bool InstallQtTranslation(const QLocale& locale);

  // CreateForm(reference)
  // Allocates a FormClass, stores its address in reference, then runs its
  // constructor with this application as owner, so the constructor and
  // everything it calls may already use reference. The first form created
  // becomes the main form. If the constructor throws, reference is reset to
  // nullptr and the error passes on.
  template <class FormClass>
  void CreateForm(FormClass*& reference) {
    void* storage = ::operator new(sizeof(FormClass));
    reference = static_cast<FormClass*>(storage);
    try {
      ::new (storage) FormClass(this);
    } catch (...) {
      reference = nullptr;
      ::operator delete(storage);
      throw;
    }
  }

  // Run()
  // The message loop; returns when the main form has been closed, at once
  // when there is no main form.
  void Run();

  // ShutDown()
  // Destroys the forms, then Qt. The entry calls it last, while the
  // program's static objects (and Qt's) are all still alive; calling it
  // again does nothing.
  void ShutDown();

  // ShowException(error)
  // The error box with the error's message (see ErrorBoxText).
  void ShowException(const Exception& error);

  // Title()
  // The program file's name without folder and extension, first letter in
  // upper case and every later one in lower case: "zerdali" -> "Zerdali".
  std::string Title() const;

  // HandleEvent(handler)
  // Runs one event handler; an error escaping it is shown in the error box
  // and the program goes on. Every OnClick and OnPaint passes through here.
  void HandleEvent(const std::function<void()>& handler);

  TForm* MainForm() const noexcept { return mainForm_; }

  // For TForm: every form announces its birth and its end.
  void AddForm(TForm* form);
  void RemoveForm(TForm* form);

 private:
  std::unique_ptr<QApplication> qtApplication_;
  std::unique_ptr<QTranslator> qtTranslator_;
  std::vector<TForm*> forms_;
  TForm* mainForm_ = nullptr;
};

// TitleFromProgramPath(path)
// The title rule on its own: "/opt/bin/zerdali" -> "Zerdali",
// "ZERDALI.EXE" -> "Zerdali".
std::string TitleFromProgramPath(const std::string& path);

extern TApplication* const Application;
