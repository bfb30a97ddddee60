#pragma once
// Where the program's output goes: results on standard output, errors on standard error.

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Writes one result line; with nul the line ends with NUL instead of a line feed (for xargs -0).
void PrintLine(std::u16string_view text, bool nul = false);
// The same for a line of a listing, left in the buffer: a flush a line would cost a long listing more than
// the listing itself.
void PrintListed(std::u16string_view text, bool nul = false);
// Writes "landex: " and the message on one line of standard error.
void PrintError(std::u16string_view message);
// One error line for each folder a walk of the base could not read and passed over.
void PrintPassedOver(const std::vector<std::u16string>& folders);
bool StderrIsTerminal();
// The text with its control characters shown as \xNN: an escape sequence from a name must never act on
// the user's terminal.
std::u16string ForTerminal(std::u16string_view text);

} // namespace cli
