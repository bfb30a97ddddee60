/*
 * Asks the C runtime and the console API about the handle behind the stream.
 */
#include "platform/Terminal.h"
#include "platform/WindowsCalls.h"

#include <io.h>

namespace platform {

bool IsTerminal(std::FILE* stream)
{
    return ::_isatty(::_fileno(stream)) != 0;
}

std::size_t TerminalColumns(std::FILE* stream)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    if (handle == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(handle, &info))
        return 0;
    // Both edges are inclusive: Left 0 and Right 79 make 80 columns.
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

} // namespace platform
