#pragma once
// Splits a text into tokens at any character of a delimiter set and keeps them for indexed reading.

#include <string>
#include <vector>

class TMSStringParser
{
public:
    TMSStringParser();
    explicit TMSStringParser(std::u16string initialdelimiters);

    // Replaces the tokens by those of src; with SkipEmpty no token is ever empty. Returns the count.
    int Parse(const std::u16string& src, bool SkipEmpty);
    // The token at index, or "ERROR" outside 0 .. count-1.
    std::u16string GetToken(int index) const;
    // Does nothing outside 0 .. count-1.
    void SetToken(int index, const std::u16string& newtok);
    int GetCountToken() const;
    // Each token preceded by delim, so a non-empty result begins with delim.
    std::u16string GetString(char16_t delim) const;
    // Index of the last token equal to what (case-sensitive); -1 when none is.
    int FindToken(const std::u16string& what) const;

    const std::u16string& GetDelimiters() const { return delimiterstring; }
    void SetDelimiters(const std::u16string& value) { delimiterstring = value; }

private:
    bool InRange(int index) const;

    std::vector<std::u16string> parsed;
    std::u16string delimiterstring;
};
