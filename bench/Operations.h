#pragma once
// The operations a bench child runs in its own process, so its peak memory is its own: the engine's
// (bound like the programs bind it) and the in-process readdir pass it is compared with.

#include "bench/DataSet.h"

#include <string>

// Runs the named operation reps times (after one untimed run when warmup) and prints the median seconds of
// one run; the set-up between runs is not timed. Raises for an unknown name or a result that is not what
// the data holds.
void RunOperation(const std::string& name, const TBenchLayout& layout, int reps, bool warmup);
