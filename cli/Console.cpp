#include "cli/Console.h"

#include "app/Messages.h"
#include "cli/Texts.h"
#include "platform/Text.h"

#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {

void Write(std::FILE* stream, std::u16string_view text, char end)
{
    const auto bytes = platform::ToUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fputc(end, stream);
}

} // namespace

void PrintLine(std::u16string_view text, bool nul)
{
    Write(stdout, text, nul ? '\0' : '\n');
}

void PrintError(std::u16string_view message)
{
    // Results written so far come first, so a log of both streams keeps their order.
    std::fflush(stdout);
    Write(stderr, std::u16string(ErrorPrefix) + landex::app::OneLine(message), '\n');
}

bool StderrIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace cli
