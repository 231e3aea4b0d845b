// Linked with the program's own entry (ui/main.cpp) into a test build of
// the program: a ModalScript, installed before main() runs, takes every
// box and prints it, so the start-up error box cannot wait for a user.
// One line per box: "box|<title>|<stop or none>|<text>|windows=<n>".
#include <cstdio>

#include "platform/widgets/TestSeams.h"

namespace {

struct PrintingScript {
  ModalScript script;
  PrintingScript() {
    script.OnEvent = [](const ModalEvent& event) {
      if (event.kind != ModalEvent::Kind::Box) return;
      std::printf("box|%s|%s|%s|windows=%d\n", event.Title.c_str(), event.Icon == BoxIcon::Stop ? "stop" : "none",
                  event.Text.c_str(), event.VisibleWindows);
      std::fflush(stdout);
    };
  }
};

PrintingScript printingScript;

}  // namespace
