// A private X session for the window tests: an Xvfb server on a display
// number it picks itself (so tests and other programs running X servers at
// the same time never collide) with openbox managing its windows.
#pragma once

#include <sys/types.h>

#include <string>

class XSession {
 public:
  // Whether Xvfb, openbox and the X tools the tests use are installed.
  static bool ToolsInstalled(std::string& missing);

  // Start(width, height)
  // Starts the server with one screen of width x height x 24 and the
  // window manager, and waits until the manager has taken the screen.
  // False, with the reason in error, when either fails to come up.
  bool Start(int width, int height, std::string& error);
  // Stops what Start started. Also run by the destructor; the children
  // are moreover told to end with this process should it die first.
  void Stop();
  ~XSession();

  // ":<number>"
  const std::string& Display() const noexcept { return display_; }

 private:
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  std::string display_;
  std::string configFolder_;
};

// Output(command)
// What a shell command prints on stdout.
std::string Output(const std::string& command);
