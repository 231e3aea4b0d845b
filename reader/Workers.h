// Reading files in worker processes. The recognition workspace is one per
// process by design, so parallel reads need processes, not threads: each
// worker is a fork of the reader after its model (and templates) are loaded.
#pragma once

#include <cstddef>
#include <functional>

#include "reader/FileOutcome.h"

using FileTask = std::function<FileOutcome(std::size_t index)>;
using OutcomeSink = std::function<void(std::size_t index, const FileOutcome& outcome)>;

// RunInOrder(count, jobs, task, lost, deliver)
// Calls task(i) for every i in 0 .. count-1, spread over min(jobs, count)
// worker processes, each handed the next file as soon as it is free (so
// the large pages share out by themselves), and hands each outcome to
// deliver in this process, strictly in index order, as soon as it and all
// before it are in; at most 4 x workers files are handed out past the next
// one due. With one job or one file, or when no process can be started,
// everything runs here without a fork. The file a worker was reading when
// it died, or whose outcome arrived damaged, is delivered as lost(i), and a
// new worker takes its place. task must not write to stdout or stderr
// itself; flush both before calling.
void RunInOrder(std::size_t count, int jobs, const FileTask& task, const FileTask& lost, const OutcomeSink& deliver);
