/*
 * Draws a one-line progress bar on standard error, each redraw returning to the line's start and
 * erasing it first, while shown_ tells Clear whether there is a bar to remove.
 */
#include "cli/Progress.h"

#include "cli/Console.h"
#include "platform/Terminal.h"
#include "platform/Text.h"

#include <cstdio>
#include <string>

namespace cli {

namespace {

constexpr std::size_t BarWidth = 30;
constexpr char EraseLine[] = "\r\x1b[K";

std::size_t TerminalWidth()
{
    if (const auto columns = platform::TerminalColumns(stderr); columns > 0)
        return columns;
    return 80;
}

// A label cut to the width left on the line, so the bar never wraps and \r can redraw it.
std::u16string Fit(std::u16string_view label, std::size_t width)
{
    if (label.size() <= width)
        return std::u16string(label);
    if (width <= 1)
        return {};
    return u"…" + std::u16string(label.substr(label.size() - (width - 1)));
}

} // namespace

Progress::Progress(std::size_t total) : total_(total), enabled_(StderrIsTerminal()) {}

Progress::~Progress()
{
    Clear();
}

void Progress::Show(std::size_t done, std::u16string_view label)
{
    if (!enabled_ || total_ == 0)
        return;
    // The division rounds down: done 3 of 7 gives 30 * 3 / 7 = 12 cells. done must not exceed
    // total_, or BarWidth - filled would wrap round.
    const std::size_t filled = BarWidth * done / total_;
    std::string line = EraseLine;
    line += '[';
    line.append(filled, '#');
    line.append(BarWidth - filled, ' ');
    line += "] " + std::to_string(done + 1) + "/" + std::to_string(total_) + " ";
    const std::size_t width = TerminalWidth();
    // line.size() counts the erase sequence's four bytes too, so the label gets slightly less than
    // the columns left; the comparison keeps a narrow terminal from wrapping the subtraction.
    line += platform::ToUtf8(Fit(ForTerminal(label), width > line.size() ? width - line.size() : 0));
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    shown_ = true;
}

void Progress::Clear()
{
    if (!shown_)
        return;
    std::fflush(stdout);
    std::fputs(EraseLine, stderr);
    std::fflush(stderr);
    shown_ = false;
}

} // namespace cli
