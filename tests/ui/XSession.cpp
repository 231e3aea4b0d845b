// Xvfb is started with -displayfd: it writes the display number it found
// free to a pipe once it accepts connections. openbox is started on that
// display with an empty configuration of its own (no user's settings) and
// is ready once it has announced itself on the root window.
#include "tests/ui/XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// Used separately for each wait on Xvfb's pipe and for the whole wait for openbox.
constexpr int StartTimeoutMs = 10000;

// The name goes to the shell in single quotes, so it must not contain one itself.
bool OnPath(const std::string& program) {
  return std::system(("command -v '" + program + "' >/dev/null 2>&1").c_str()) == 0;
}

// Forks and runs arguments[0]; the child ends when this process does.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& display) {
  const pid_t child = ::fork();
  // The parent returns here with the child's id, or with -1 if fork failed, which EndChild later
  // passes over. Everything below runs in the child alone, so setenv leaves the parent's DISPLAY
  // as it was.
  if (child != 0) return child;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  const int quiet = ::open("/dev/null", O_WRONLY);
  ::dup2(quiet, STDOUT_FILENO);
  ::dup2(quiet, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // execvp finds the end of the list by this null pointer. It returns only on failure, and the
  // child then exits with 127, as a shell does for a command it cannot find.
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

void EndChild(pid_t& child) {
  // kill takes 0 as the caller's own process group and -1 as every process it may signal, so an id
  // that is not a real child must never reach it.
  if (child <= 0) return;
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  // Marks the child as ended and collected, so that a second Stop does nothing to it.
  child = -1;
}

}  // namespace

std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  // A command that cannot be started looks the same to the caller as one that prints nothing.
  if (pipe == nullptr) return output;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
  ::pclose(pipe);
  return output;
}

bool XSession::ToolsInstalled(std::string& missing) {
  for (const char* tool : {"Xvfb", "openbox", "xprop", "xwininfo", "xdotool"}) {
    // Collects the names as a list such as "xprop, xdotool". The result relies on missing being
    // empty when the caller passes it in.
    if (!OnPath(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
  }
  return missing.empty();
}

bool XSession::Start(int width, int height, std::string& error) {
  std::array<int, 2> pipeEnds{};
  if (::pipe(pipeEnds.data()) != 0) {
    error = "no pipe for Xvfb's display number";
    return false;
  }
  // Xvfb inherits the write end under the same descriptor number, which is why that number can go
  // on its command line. This process then closes its own copy; otherwise read would never see the
  // end of the pipe if Xvfb died early.
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                  "");
  ::close(pipeEnds[1]);
  std::string number;
  pollfd readable{pipeEnds[0], POLLIN, 0};
  std::array<char, 16> buffer{};
  // The number may arrive in pieces, so reading goes on until the newline that ends it: "9" and
  // then "9\n" give the display ":99".
  while (number.find('\n') == std::string::npos && ::poll(&readable, 1, StartTimeoutMs) == 1) {
    const ssize_t got = ::read(pipeEnds[0], buffer.data(), buffer.size());
    if (got <= 0) break;
    number.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(pipeEnds[0]);
  if (number.find('\n') == std::string::npos) {
    error = "Xvfb did not report a display number";
    Stop();
    return false;
  }
  display_ = ":" + number.substr(0, number.find('\n'));

  configFolder_ = (std::filesystem::temp_directory_path() / ("zerdali-openbox-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(configFolder_);
  const std::string config = configFolder_ + "/rc.xml";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // openbox reads it.
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\"/>\n";
  windowManager_ = Spawn({"openbox", "--sm-disable", "--config-file", config}, display_);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StartTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    // xprop prints "window id" for this root property only once a window manager has set it.
    if (Output("xprop -display " + display_ + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
        std::string::npos) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  error = "openbox did not take the screen";
  Stop();
  return false;
}

void XSession::Stop() {
  // The window manager is a client of the server, so it is ended first. Stop may run several
  // times, after a failed Start, from the test environment and from the destructor, so each step
  // leaves its member in a state the next call skips.
  EndChild(windowManager_);
  EndChild(server_);
  if (!configFolder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(configFolder_, ignored);
    configFolder_.clear();
  }
}

XSession::~XSession() { Stop(); }
