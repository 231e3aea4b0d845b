// The program's entry: start the application, create the main window, run
// until it is closed. An error during start-up (a missing template, say)
// is shown in the error box and the program ends without a window. With no
// display to open a window on, it says so on stderr and ends with status 1.
#include <cstdio>
#include <string>

#include "core/UserTexts.h"
#include "platform/Exception.h"
#include "platform/widgets/Application.h"
#include "ui/ApplicationIcon.h"
#include "ui/ReadingChoice.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
  // The reading is chosen before any window: a bad choice or model is one
  // line on stderr and status 1.
  const std::string refused = ChooseReading(argc, argv);
  if (!refused.empty()) {
    std::fprintf(stderr, "zerdali: %s\n", refused.c_str());
    return 1;
  }
  if (!Application->DisplayAvailable()) {
    std::fprintf(stderr, "%s\n", TextNoDisplay);
    return 1;
  }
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
