/*
 * Starts an Xvfb server as a child process, learns its display number through a pipe, and hands
 * callers the environment settings that point a Qt program at it.
 */
#include "bench/Display.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Xvfb
{
public:
    Xvfb()
    {
        int pipe[2];
        // The pipe is made without close-on-exec, because the exec'd server must inherit the write
        // end whose number it gets as text.
        if (::pipe(pipe) != 0)
            throw std::runtime_error("pipe failed");
        FPid = ::fork();
        if (FPid < 0)
            throw std::runtime_error("fork failed");
        if (FPid == 0) {
            ::close(pipe[0]);
            const std::string fd = std::to_string(pipe[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe[1]);
        // Xvfb writes the display number it took once it accepts clients.
        std::string number;
        char c;
        // Ends at the newline, or at end of file when the child exits without writing, which
        // leaves the number empty.
        while (::read(pipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipe[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start (package xvfb)");
        Display = ":" + number;
    }
    ~Xvfb()
    {
        ::kill(FPid, SIGTERM);
        ::waitpid(FPid, nullptr, 0);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    std::string Display;

private:
    pid_t FPid = -1;
};

} // namespace

std::vector<std::string> XvfbEnvironment()
{
    static const Xvfb server;
    return {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + server.Display};
}
