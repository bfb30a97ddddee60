#pragma once
// UTF-8 <-> UTF-16 conversion. Bytes that are not valid UTF-8 map to U+DC80..U+DCFF and back,
// so file names that are not valid UTF-8 survive a round trip through the engine.

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

std::string ToUtf8(std::u16string_view text);
// One code point appended as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// The length of the valid UTF-8 sequence at text[i] (shortest form, no surrogate) and its code point; 0 when
// it is not one.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp);
std::u16string FromUtf8(std::string_view text);

// ASCII-only case folding: the system compares Latin letters without regard to case, nothing else.
char16_t AsciiLower(char16_t c);
std::u16string AsciiLower(std::u16string_view text);

std::u16string Trim(std::u16string_view text);
// The text on one line: each run of line breaks between two pieces of text becomes the separator, whose
// leading blanks are left out after a blank; breaks at either end are dropped.
std::u16string FoldLines(std::u16string_view text, std::u16string_view separator);
// A number in decimal digits.
std::u16string NumberText(long long value);
// The text with its control characters (C0, DEL and C1) written as \xNN, so that text from outside can
// neither act on a terminal nor forge a line of output.
std::u16string ControlsEscaped(std::u16string_view text);
// The text with %1, %2, … replaced by the values, in order; other % stay as they are.
std::u16string FormatText(std::u16string_view text, std::initializer_list<std::u16string_view> values);

} // namespace platform
