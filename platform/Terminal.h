#pragma once
// The terminal a command-line program writes to, when it writes to one.

#include <cstddef>
#include <cstdio>

namespace platform {

// True when the stream is a terminal (a console on Windows), not a file or a pipe.
bool IsTerminal(std::FILE* stream);
// The terminal's width in columns, or 0 when the stream is no terminal or its width is unknown.
std::size_t TerminalColumns(std::FILE* stream);

} // namespace platform
