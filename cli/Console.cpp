#include "cli/Console.h"

#include "app/Messages.h"
#include "cli/Texts.h"
#include "cli/Translation.h"
#include "platform/Terminal.h"
#include "platform/Text.h"

#include <cstdio>

namespace cli {

namespace {

// Asked once a stream: a listing of a million lines would otherwise ask a million times.
bool IsTerminal(std::FILE* stream)
{
    static const bool out = platform::IsTerminal(stdout);
    static const bool err = platform::IsTerminal(stderr);
    return stream == stdout ? out : stream == stderr ? err : platform::IsTerminal(stream);
}

// Redirected output keeps the bytes as they are; a terminal is shown the control characters escaped.
void Write(std::FILE* stream, std::u16string_view text, char end, bool flush)
{
    const auto bytes = platform::ToUtf8(IsTerminal(stream) ? ForTerminal(text) : std::u16string(text));
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fputc(end, stream);
    if (flush)
        std::fflush(stream);
}

} // namespace

void PrintLine(std::u16string_view text, bool nul)
{
    // Line by line, so that a log read while the command runs, or after it is stopped, holds every line.
    Write(stdout, text, nul ? '\0' : '\n', !nul);
}

void PrintListed(std::u16string_view text, bool nul)
{
    Write(stdout, text, nul ? '\0' : '\n', false);
}

void PrintError(std::u16string_view message)
{
    // Results written so far come first, so a log of both streams keeps their order.
    std::fflush(stdout);
    Write(stderr, std::u16string(ErrorPrefix) + landex::app::OneLine(message), '\n', false);
}

void PrintPassedOver(const std::vector<std::u16string>& folders)
{
    for (const auto& folder : folders)
        PrintError(Tr("%1: the folder cannot be read and is passed over", {folder}));
}

std::u16string ForTerminal(std::u16string_view text)
{
    return platform::ControlsEscaped(text);
}

bool StderrIsTerminal()
{
    return IsTerminal(stderr);
}

} // namespace cli
