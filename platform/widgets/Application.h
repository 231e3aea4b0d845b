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
class TForm;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Initialize()
  // Starts Qt (the platform comes from Qt's usual environment). Call once,
  // before any form is created.
  void Initialize();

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
  std::vector<TForm*> forms_;
  TForm* mainForm_ = nullptr;
};

// TitleFromProgramPath(path)
// The title rule on its own: "/opt/bin/zerdali" -> "Zerdali",
// "ZERDALI.EXE" -> "Zerdali".
std::string TitleFromProgramPath(const std::string& path);

extern TApplication* const Application;
