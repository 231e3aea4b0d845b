// Reading files in worker processes. The recognition workspace is one per
// process by design, so parallel reads need processes, not threads: each
// worker is a fork of the reader after the templates are loaded.
#pragma once

#include <cstddef>
#include <functional>

#include "reader/FileOutcome.h"

using FileTask = std::function<FileOutcome(std::size_t index)>;
using OutcomeSink = std::function<void(std::size_t index, const FileOutcome& outcome)>;

// RunInOrder(count, jobs, task, lost, deliver)
// Calls task(i) for every i in 0 .. count-1, spread over min(jobs, count)
// worker processes (file i goes to worker i mod workers), and hands each
// outcome to deliver in this process, strictly in index order, as soon as
// it and all before it are in. With one job or one file, everything runs
// here without a fork. The files of a worker that dies, or whose outcome
// arrives damaged, are delivered as lost(i). task must not write to stdout
// or stderr itself; flush both before calling.
void RunInOrder(std::size_t count, int jobs, const FileTask& task, const FileTask& lost, const OutcomeSink& deliver);
