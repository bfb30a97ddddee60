/*
 * Cuts a text into tokens in one pass and keeps them until the next Parse, which replaces them.
 * The indexed methods share the range check of InRange, so a bad index never reaches the vector.
 */
#include "common/MSStringParser.h"

TMSStringParser::TMSStringParser() : TMSStringParser(u"\t") {}

// The token list starts with one empty token, so the count is 1 before the first Parse; parsing an
// empty text makes it 0.
TMSStringParser::TMSStringParser(std::u16string initialdelimiters)
    : parsed(1), delimiterstring(std::move(initialdelimiters))
{
}

int TMSStringParser::Parse(const std::u16string& src, bool SkipEmpty)
{
    parsed.clear();
    bool afterDelimiter = false;
    for (const char16_t c : src) {
        if (delimiterstring.find(c) != std::u16string::npos) {
            // An empty token arises only between two adjacent delimiters: ",a,,b," without
            // SkipEmpty gives "a", "" and "b", with nothing for the single comma at either end.
            if (afterDelimiter && !SkipEmpty)
                parsed.emplace_back();
            afterDelimiter = true;
        } else {
            if (afterDelimiter || parsed.empty()) {
                parsed.emplace_back();
                afterDelimiter = false;
            }
            parsed.back() += c;
        }
    }
    return GetCountToken();
}

bool TMSStringParser::InRange(int index) const
{
    return index >= 0 && index < GetCountToken();
}

std::u16string TMSStringParser::GetToken(int index) const
{
    return InRange(index) ? parsed[static_cast<size_t>(index)] : u"ERROR";
}

void TMSStringParser::SetToken(int index, const std::u16string& newtok)
{
    if (InRange(index))
        parsed[static_cast<size_t>(index)] = newtok;
}

int TMSStringParser::GetCountToken() const
{
    return static_cast<int>(parsed.size());
}

std::u16string TMSStringParser::GetString(char16_t delim) const
{
    std::u16string out;
    for (const auto& token : parsed) {
        out += delim;
        out += token;
    }
    return out;
}

int TMSStringParser::FindToken(const std::u16string& what) const
{
    // The scan goes on after a hit, so a later duplicate overrides an earlier one.
    int found = -1;
    for (int i = 0; i < GetCountToken(); ++i)
        if (parsed[static_cast<size_t>(i)] == what)
            found = i;
    return found;
}
