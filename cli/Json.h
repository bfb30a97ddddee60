#pragma once
// Just enough JSON for one object per line: strings, null, and a writer that joins the members.

#include <optional>
#include <string>
#include <string_view>

namespace cli {

// A JSON string literal, quotes included. A lone surrogate (a file name byte that is not UTF-8) is
// written escaped, so the line stays valid UTF-8.
std::string JsonString(std::u16string_view text);

class JsonObject
{
public:
    // An empty value is written as null.
    JsonObject& Add(std::string_view name, const std::optional<std::u16string>& value);
    // A number, or null when there is none; written with up to 15 significant digits.
    JsonObject& AddNumber(std::string_view name, const std::optional<double>& value);
    std::string Text() const { return text_ + "}"; }

private:
    std::string text_ = "{";
};

} // namespace cli
