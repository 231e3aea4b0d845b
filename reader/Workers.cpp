// Worker processes and the ordered hand-back. Each worker has one socket to
// the parent: the parent hands it one file index at a time as it becomes
// free, and it answers with that file's framed outcome. So a worker that
// draws a large page does not hold up the files behind it, and outcomes are
// delivered in file order from a bounded window of early ones.
#include "reader/Workers.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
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

// Frame: out length, err length, failed, pdf length (four uint64), then the
// bytes; the out bytes are the spooled pages, then Out.
bool WriteFrame(int descriptor, const FileOutcome& outcome) {
  const std::size_t spooled = outcome.Spooled ? outcome.Spooled->Size() : 0;
  const std::uint64_t header[4] = {spooled + outcome.Out.size(), outcome.Err.size(), outcome.Failed ? 1u : 0u,
                                   outcome.Pdf.size()};
  if (!WriteAll(descriptor, header, sizeof header)) return false;
  bool written = true;
  if (outcome.Spooled) {
    outcome.Spooled->Replay([&](std::string_view chunk) { written = written && WriteAll(descriptor, chunk.data(), chunk.size()); });
  }
  return written && WriteAll(descriptor, outcome.Out.data(), outcome.Out.size()) &&
         WriteAll(descriptor, outcome.Err.data(), outcome.Err.size()) &&
         WriteAll(descriptor, outcome.Pdf.data(), outcome.Pdf.size());
}

bool ReadFrame(int descriptor, FileOutcome& outcome) {
  std::uint64_t header[4];
  if (!ReadAll(descriptor, header, sizeof header)) return false;
  if (header[0] > MaxFramePart || header[1] > MaxFramePart || header[2] > 1 || header[3] > MaxFramePart) return false;
  outcome.Out.resize(header[0]);
  outcome.Err.resize(header[1]);
  outcome.Failed = header[2] == 1;
  outcome.Pdf.resize(header[3]);
  return ReadAll(descriptor, outcome.Out.data(), outcome.Out.size()) &&
         ReadAll(descriptor, outcome.Err.data(), outcome.Err.size()) &&
         ReadAll(descriptor, outcome.Pdf.data(), outcome.Pdf.size());
}

// A worker reads file indexes from its socket, one at a time, and answers
// each with the outcome's frame; the parent closing the socket ends it.
[[noreturn]] void RunWorker(const FileTask& task, int socket) {
  std::uint64_t index = 0;
  while (ReadAll(socket, &index, sizeof index)) {  // ends when the parent closes the socket
    if (!WriteFrame(socket, task(static_cast<std::size_t>(index)))) ::_exit(1);
  }
  ::_exit(0);  // no atexit handlers, no stdio flush: the parent owns those
}

struct Worker {
  pid_t Pid = -1;
  int Socket = -1;
  std::optional<std::size_t> Reading;  // the file handed to it, until its outcome is in
};

// Forks a worker over a socket pair; false when the system gives neither.
// The child closes every other worker's socket, so a worker's end of file
// comes only from the parent.
bool StartWorker(Worker& worker, const std::vector<Worker>& others, const FileTask& task) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    for (const Worker& other : others) {
      if (other.Socket >= 0) ::close(other.Socket);
    }
    RunWorker(task, ends[1]);
  }
  ::close(ends[1]);
  if (pid < 0) {
    ::close(ends[0]);
    return false;
  }
  worker = {pid, ends[0], std::nullopt};
  return true;
}

// Closes the socket (a live worker then ends) and reaps the process; the
// file it was reading, if any, stays noted for the caller.
void StopWorker(Worker& worker) {
  if (worker.Pid < 0) return;
  ::close(worker.Socket);
  int status = 0;
  while (::waitpid(worker.Pid, &status, 0) < 0 && errno == EINTR) {
  }
  worker.Pid = -1;
  worker.Socket = -1;
}

// Hands file index to worker; false when the worker is gone. MSG_NOSIGNAL:
// a dead worker must not take the parent with it by SIGPIPE.
bool HandOut(Worker& worker, std::size_t index) {
  const std::uint64_t value = index;
  if (::send(worker.Socket, &value, sizeof value, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof value)) return false;
  worker.Reading = index;
  return true;
}

}  // namespace

void RunInOrder(std::size_t count, int jobs, const FileTask& task, const FileTask& lost, const OutcomeSink& deliver) {
  const std::size_t workerCount = std::min(count, static_cast<std::size_t>(jobs < 1 ? 1 : jobs));
  if (workerCount <= 1) {
    for (std::size_t i = 0; i < count; ++i) deliver(i, task(i));
    return;
  }
  std::fflush(nullptr);  // nothing buffered may be written twice, once per process
  std::vector<Worker> workers(workerCount);
  std::size_t started = 0;
  for (Worker& worker : workers) started += StartWorker(worker, workers, task) ? 1 : 0;
  if (started == 0) {  // no process at all: everything here, in turn
    for (std::size_t i = 0; i < count; ++i) deliver(i, task(i));
    return;
  }
  // Outcomes that came in ahead of their turn wait here; handing out stays
  // within a window past the next one due, so they cannot pile up.
  const std::size_t window = 4 * workerCount;
  std::map<std::size_t, FileOutcome> waiting;
  std::size_t next = 0, due = 0;
  const auto feed = [&](Worker& worker) {
    while (worker.Pid >= 0 && !worker.Reading && next < count && next < due + window) {
      if (HandOut(worker, next)) {
        ++next;
      } else {
        StopWorker(worker);
      }
    }
  };
  for (Worker& worker : workers) feed(worker);
  while (due < count) {  // each turn delivers, hands out or replaces at least once
    std::vector<pollfd> busy;
    std::vector<Worker*> owners;
    for (Worker& worker : workers) {
      if (worker.Pid >= 0 && worker.Reading) {
        busy.push_back({worker.Socket, POLLIN, 0});
        owners.push_back(&worker);
      }
    }
    if (busy.empty()) {
      // Every worker is gone and none could be started again: the rest here.
      for (; next < count; ++next) waiting.emplace(next, task(next));
    } else if (::poll(busy.data(), busy.size(), -1) < 0) {
      if (errno != EINTR) {
        for (Worker* worker : owners) StopWorker(*worker);  // their files are lost below
      }
      continue;
    }
    for (std::size_t b = 0; b < busy.size(); ++b) {
      if (busy[b].revents == 0) continue;
      Worker& worker = *owners[b];
      const std::size_t index = *worker.Reading;
      FileOutcome outcome;
      if (ReadFrame(worker.Socket, outcome)) {
        worker.Reading.reset();
        waiting.emplace(index, std::move(outcome));
      } else {
        // A worker that died or sent damage costs the file it was reading;
        // a fresh one takes its place for the files still to come.
        waiting.emplace(index, lost(index));
        StopWorker(worker);
        worker.Reading.reset();
        if (next < count) StartWorker(worker, workers, task);
      }
    }
    for (auto found = waiting.find(due); found != waiting.end(); found = waiting.find(due)) {
      deliver(due, found->second);
      waiting.erase(found);
      ++due;
    }
    for (Worker& worker : workers) feed(worker);
    for (Worker& worker : workers) {
      // Lost to a poll failure: not read, so not read again.
      if (worker.Pid < 0 && worker.Reading) {
        waiting.emplace(*worker.Reading, lost(*worker.Reading));
        worker.Reading.reset();
      }
    }
  }
  for (Worker& worker : workers) StopWorker(worker);
}
