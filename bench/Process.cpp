/*
 * Runs a pipeline by forking one child per stage, linking neighbours with pipes, then draining any
 * captured output before reaping the children. Descriptors are opened close-on-exec, so a stage
 * keeps only the copies made on its standard input and output. The parent closes its own ends as
 * it goes, since a reader sees end of file only once every write end is closed.
 */
#include "bench/Process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Describe(const TCommand& command)
{
    std::string text;
    for (const auto& stage : command.Stages) {
        text += text.empty() ? "" : " | ";
        // The separator ends in a space, so a stage's first word adds none: {find, x} and {sort,
        // -V} give "find x | sort -V".
        for (const auto& arg : stage)
            text += (text.empty() || text.back() == ' ' ? "" : " ") + arg;
    }
    return text;
}

int OpenOrDie(const std::string& path, int flags)
{
    const int fd = ::open(path.empty() ? "/dev/null" : path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    return fd;
}

// Runs in the forked child and never returns; a failed exec becomes exit status 127, which the
// parent counts as a failed stage.
[[noreturn]] void Exec(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int in,
                       int out, unsigned timeout)
{
    for (const auto& setting : environment)
        ::putenv(const_cast<char*>(setting.c_str()));
    ::dup2(in, 0);
    ::dup2(out, 1);
    // A pending alarm survives exec: a stage that hangs is killed instead of the whole run.
    ::alarm(timeout);
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

} // namespace

TRun RunCommand(const TCommand& command)
{
    int in = OpenOrDie(command.Input, O_RDONLY);
    int capture[2] = {-1, -1};
    if (command.CaptureOutput && ::pipe2(capture, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // Capturing takes precedence: Output is then not opened at all.
    const int last = command.CaptureOutput ? capture[1] : OpenOrDie(command.Output, O_WRONLY | O_CREAT | O_TRUNC);

    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    for (size_t i = 0; i < command.Stages.size(); ++i) {
        int pipeFds[2] = {-1, -1};
        const bool isLast = i + 1 == command.Stages.size();
        if (!isLast && ::pipe2(pipeFds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        const int out = isLast ? last : pipeFds[1];
        const pid_t pid = ::fork();
        if (pid < 0)
            throw std::runtime_error("fork failed");
        if (pid == 0)
            Exec(command.Stages[i], command.Environment, in, out, command.TimeoutSeconds);
        pids.push_back(pid);
        ::close(in);
        if (!isLast) {
            ::close(pipeFds[1]);
            in = pipeFds[0];
        }
    }
    ::close(last);

    TRun run;
    if (command.CaptureOutput) {
        char buffer[4096];
        // Read to the end before waiting, because a stage blocked on a full pipe would never exit.
        for (ssize_t n; (n = ::read(capture[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            run.Text.append(buffer, static_cast<size_t>(n));
        }
        ::close(capture[0]);
    }
    bool failed = false;
    for (const pid_t pid : pids) {
        int status = 0;
        rusage usage{};
        while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        run.PeakKiB += usage.ru_maxrss;
        // One failing stage fails the whole run, even if the last one succeeds, but the remaining
        // children are still reaped first.
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failed)
        throw std::runtime_error("failed: " + Describe(command));
    return run;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    // For 4, 1, 3, 2 the sorted middle pair is 2 and 3, giving 2.5.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}
