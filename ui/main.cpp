// The program's entry: start the application, create the main window, run
// until it is closed. An error during start-up (a missing template, say)
// is shown in the error box and the program ends without a window.
#include "platform/Exception.h"
#include "platform/widgets/Application.h"
#include "ui/ApplicationIcon.h"
#include "ui/Unit1.h"

int main() {
  try {
    Application->Initialize();
    SetApplicationIcon();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const Exception& error) {
    Application->ShowException(error);
  }
  Application->ShutDown();
  return 0;
}
