// The program's entry: start the application, create the main window, run
// until it is closed. An error during start-up (a missing template, say)
// is shown in the error box and the program ends without a window. With no
// display to open a window on, it says so on stderr and ends with status 1.
#include <cstdio>
#include <string>
#include <string_view>

#include "core/UserTexts.h"
#include "platform/Exception.h"
#include "platform/widgets/Application.h"
#include "ui/ApplicationIcon.h"
#include "ui/ReadingChoice.h"
#include "ui/Unit1.h"

#ifndef ZERDALI_VERSION
#error "ZERDALI_VERSION: the project version"
#endif

namespace {

// The manual page lists the same options; a test holds the two together.
const char* const WindowHelp =
    "usage: zerdali [--reading MODE] [--model FILE]\n"
    "       zerdali --version | --help\n"
    "\n"
    "Opens the window that reads the capital letters A-Z of a BMP image (its\n"
    "texts are Turkish); with --reading refined, every character zerdali-read\n"
    "reads. It loads arial36_0.bmp .. arial36_25.bmp from the current\n"
    "directory; the installed zerdali command starts it in the installed\n"
    "templates folder.\n"
    "\n"
    "  --reading MODE     exact (default): the nearest of the 26 templates,\n"
    "                     capitals only; refined: zerdali-read's default\n"
    "                     reading (capitals, lower case, digits, punctuation),\n"
    "                     as one line\n"
    "  --model FILE       the refined reading's model (default:\n"
    "                     ../model/faces.zmodel from the current directory,\n"
    "                     where the installed model lies)\n"
    "  --version          print the version\n"
    "  -h, --help         this text\n"
    "\n"
    "Exit status: 0 when the window closes (a start-up error is shown in a box\n"
    "first), 1 for a bad option or model or when there is no display.\n";

// --help and --version answer before anything else, display or not.
bool Asked(int argc, char** argv, std::string_view word, std::string_view other = {}) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == word || (!other.empty() && argv[i] == other)) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (Asked(argc, argv, "--help", "-h")) {
    std::fputs(WindowHelp, stdout);
    return 0;
  }
  if (Asked(argc, argv, "--version")) {
    std::puts("zerdali " ZERDALI_VERSION);
    return 0;
  }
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
