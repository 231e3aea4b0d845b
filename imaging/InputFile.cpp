// Opened without waiting (O_NONBLOCK), polled for its first byte when it is
// no regular file, then read as any file: blocking reads, so the decoders'
// loops need no change.
#include "imaging/InputFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

bool Blocking(int descriptor) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Whether the descriptor has a byte or its end within the wait.
bool Delivers(int descriptor) {
  pollfd watch{descriptor, POLLIN, 0};
  for (;;) {  // each turn waits once more only after a signal
    const int ready = ::poll(&watch, 1, InputWaitSeconds * 1000);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

}  // namespace

int OpenInput(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return -1;
  struct stat status {};
  int error = 0;
  if (::fstat(descriptor, &status) != 0) {
    error = errno;
  } else if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode) && !Delivers(descriptor)) {
    error = ETIMEDOUT;
  } else if (!Blocking(descriptor)) {
    error = errno;
  }
  if (error == 0) return descriptor;
  ::close(descriptor);
  errno = error;
  return -1;
}

std::string NothingCameMessage() {
  return "nothing came from it in " + std::to_string(InputWaitSeconds) + " seconds (a FIFO or device no one writes)";
}
