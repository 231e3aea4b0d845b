// Worker processes and the ordered hand-back. Each worker has one pipe to
// the parent and writes one framed outcome per file, in its own order; the
// parent always reads the pipe of the next file due, so a worker that runs
// ahead only blocks on a full pipe and nothing can deadlock.
#include "reader/Workers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// An outcome larger than this is not believed: the frame is damaged.
constexpr std::uint64_t MaxFramePart = std::uint64_t{1} << 30;

bool WriteAll(int descriptor, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {  // each turn writes at least one byte or ends the loop
    const ssize_t done = ::write(descriptor, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

bool ReadAll(int descriptor, void* data, std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(data);
  while (size > 0) {  // each turn reads at least one byte or ends the loop
    const ssize_t done = ::read(descriptor, bytes, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

// Frame: out length, err length, failed (three uint64), then the bytes.
bool WriteFrame(int descriptor, const FileOutcome& outcome) {
  const std::uint64_t header[3] = {outcome.Out.size(), outcome.Err.size(), outcome.Failed ? 1u : 0u};
  return WriteAll(descriptor, header, sizeof header) && WriteAll(descriptor, outcome.Out.data(), outcome.Out.size()) &&
         WriteAll(descriptor, outcome.Err.data(), outcome.Err.size());
}

bool ReadFrame(int descriptor, FileOutcome& outcome) {
  std::uint64_t header[3];
  if (!ReadAll(descriptor, header, sizeof header)) return false;
  if (header[0] > MaxFramePart || header[1] > MaxFramePart || header[2] > 1) return false;
  outcome.Out.resize(header[0]);
  outcome.Err.resize(header[1]);
  outcome.Failed = header[2] == 1;
  return ReadAll(descriptor, outcome.Out.data(), outcome.Out.size()) &&
         ReadAll(descriptor, outcome.Err.data(), outcome.Err.size());
}

[[noreturn]] void RunWorker(std::size_t first, std::size_t step, std::size_t count, const FileTask& task,
                            int descriptor) {
  for (std::size_t i = first; i < count; i += step) {
    if (!WriteFrame(descriptor, task(i))) ::_exit(1);
  }
  ::_exit(0);  // no atexit handlers, no stdio flush: the parent owns those
}

struct Worker {
  pid_t Pid = -1;
  int Descriptor = -1;
  bool Alive = true;
};

}  // namespace

void RunInOrder(std::size_t count, int jobs, const FileTask& task, const FileTask& lost, const OutcomeSink& deliver) {
  const std::size_t workerCount = std::min(count, static_cast<std::size_t>(jobs < 1 ? 1 : jobs));
  if (workerCount <= 1) {
    for (std::size_t i = 0; i < count; ++i) deliver(i, task(i));
    return;
  }
  std::fflush(nullptr);  // nothing buffered may be written twice, once per process
  std::vector<Worker> workers(workerCount);
  for (std::size_t w = 0; w < workerCount; ++w) {
    int ends[2];
    const bool piped = ::pipe(ends) == 0;
    const pid_t pid = piped ? ::fork() : -1;
    if (pid == 0) {
      ::close(ends[0]);
      for (std::size_t earlier = 0; earlier < w; ++earlier) ::close(workers[earlier].Descriptor);
      RunWorker(w, workerCount, count, task, ends[1]);
    }
    if (piped) ::close(ends[1]);
    if (pid < 0) {
      // No process: this worker's files are read here, in turn.
      if (piped) ::close(ends[0]);
      workers[w].Alive = false;
      continue;
    }
    workers[w] = {pid, ends[0], true};
  }
  for (std::size_t i = 0; i < count; ++i) {
    Worker& worker = workers[i % workerCount];
    if (worker.Pid < 0) {
      deliver(i, task(i));
      continue;
    }
    FileOutcome outcome;
    if (worker.Alive && !ReadFrame(worker.Descriptor, outcome)) worker.Alive = false;
    if (!worker.Alive) outcome = lost(i);
    deliver(i, outcome);
  }
  for (Worker& worker : workers) {
    if (worker.Pid < 0) continue;
    ::close(worker.Descriptor);
    int status = 0;
    while (::waitpid(worker.Pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}
