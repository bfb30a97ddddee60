#pragma once
// A card laid out as plain text for a terminal: headings underlined, fields as aligned label and value,
// each row of a list on one line.

#include <cstddef>
#include <string>

namespace landex::app {

// The text of a card made by MakeCard; values longer than the width are wrapped under themselves. Raises
// platform::Exception when the card is not well-formed XHTML.
std::u16string CardText(const std::string& xhtml, size_t width = 80);

} // namespace landex::app
