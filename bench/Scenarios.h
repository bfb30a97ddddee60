#pragma once
// The scenarios: each run of ours beside the standard tool doing the same work, printed as one table.

#include "bench/DataSet.h"

#include <string>

struct TBenchOptions
{
    int Reps = 5;     // runs per side of a quick scenario
    int SlowReps = 3; // runs per side of a slow one
    std::string Only; // the scenarios by their keys, separated by commas, or every scenario when empty
};

// Prints the machine and the table (Markdown) to standard output; returns false when a scenario failed.
bool RunScenarios(const TBenchLayout& layout, const TBenchOptions& options);
