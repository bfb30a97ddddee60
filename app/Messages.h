#pragma once
// How an error or a multi-line text becomes one line a user reads, and the summary of an import.

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace landex::app {

// The message of an error of ours as it was raised (UTF-16), of any other from its what().
std::u16string MessageOf(const std::exception& error);
// The text with its line breaks turned into "; ", so it always takes one line.
std::u16string OneLine(std::u16string_view text);
// "Добавлено архивов: N, не загружено: M."
std::u16string ImportSummaryText(std::size_t added, std::size_t failed);

} // namespace landex::app
