/*
 * Builds one JSON object as text. JsonObject starts with an opening brace, each Add appends a
 * member, and Text supplies the closing brace. Names and string values go through JsonString for
 * quoting and escaping.
 */
#include "cli/Json.h"

#include "platform/Text.h"

#include <cmath>
#include <cstdio>

namespace cli {

namespace {

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

std::string Escaped(char16_t c)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(c));
    return text;
}

} // namespace

std::string JsonString(std::u16string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += Escaped(c);
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // The pair must be converted together, as neither half is a character by itself; the
            // index then skips the second.
            out += platform::ToUtf8(text.substr(i, 2));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            out += Escaped(c);
        } else {
            out += platform::ToUtf8(text.substr(i, 1));
        }
    }
    return out + "\"";
}

JsonObject& JsonObject::Add(std::string_view name, const std::optional<std::u16string>& value)
{
    if (text_.size() > 1)
        text_ += ",";
    text_ += JsonString(platform::FromUtf8(name)) + ":" + (value ? JsonString(*value) : std::string("null"));
    return *this;
}

JsonObject& JsonObject::AddNumber(std::string_view name, const std::optional<double>& value)
{
    if (text_.size() > 1)
        text_ += ",";
    // NaN and infinity have no form in JSON, so they keep the null set here, as a missing value
    // does.
    char number[32] = "null";
    if (value && std::isfinite(*value))
        std::snprintf(number, sizeof number, "%.15g", *value);
    text_ += JsonString(platform::FromUtf8(name)) + ":" + number;
    return *this;
}

} // namespace cli
