#pragma once
// Child processes of the bench: a pipeline of programs run once, with its wall time and peak memory.

#include <string>
#include <vector>

struct TCommand
{
    std::vector<std::vector<std::string>> Stages; // programs joined by pipes, each argv[0] on the PATH
    std::string Input;                            // file on the first stage's standard input; /dev/null if empty
    std::string Output;                           // file for the last stage's standard output; /dev/null if empty
    bool CaptureOutput = false;                   // the last stage's standard output is kept in TRun::Text
    std::vector<std::string> Environment;         // NAME=value set for every stage
    unsigned TimeoutSeconds = 1800;
};

struct TRun
{
    double Seconds = 0; // from the first fork to the last exit
    long PeakKiB = 0;   // the sum of the stages' peak resident sets (they run at the same time)
    std::string Text;   // captured standard output
};

// Raises when a stage cannot be started or does not exit with 0.
TRun RunCommand(const TCommand& command);

// The median of the values (the mean of the middle two for an even count).
double Median(std::vector<double> values);
