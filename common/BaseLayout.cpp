/*
 * Turns cadastral numbers, masks and lists into tokens, and tokens into folder paths and name
 * patterns below the base. SplitNumber and SplitList differ only in the delimiters they hand to
 * Split. SplitMask rests on the other functions: it splits a mask, checks the tokens that will
 * name folders, and lets CumulativeFolder build the path of a mask of several tokens only when the
 * checks pass.
 */
#include "common/BaseLayout.h"

#include "common/MSStringParser.h"

#include <climits>
#include <string_view>

namespace {

std::vector<std::u16string> Split(const std::u16string& text, const std::u16string& delimiters)
{
    TMSStringParser parser(delimiters);
    const int count = parser.Parse(text, true);
    std::vector<std::u16string> parts;
    parts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        parts.push_back(parser.GetToken(i));
    return parts;
}

bool HasStar(const std::u16string& token)
{
    return token.find(u'*') != std::u16string::npos;
}

std::u16string Joined(const std::vector<std::u16string>& tokens)
{
    std::u16string out;
    for (const auto& token : tokens)
        out += (out.empty() ? u"" : u" ") + token;
    return out;
}

} // namespace

std::vector<std::u16string> SplitNumber(const std::u16string& number)
{
    return Split(number, u" ;:");
}

std::vector<std::u16string> SplitList(const std::u16string& list)
{
    return Split(list, u",\r\n");
}

std::u16string CumulativeFolder(const std::vector<std::u16string>& parts, size_t levels)
{
    std::u16string folder;
    std::u16string level;
    // The level text is extended and never reset, so 77, 01 and 0001001 at three levels give
    // "77/77 01/77 01 0001001/".
    for (size_t k = 0; k < levels && k < parts.size(); ++k) {
        if (k > 0)
            level += u' ';
        level += parts[k];
        folder += level;
        folder += u'/';
    }
    return folder;
}

namespace {

size_t Utf8Length(std::u16string_view text)
{
    size_t bytes = 0;
    // Each half of a surrogate pair counts 2, which adds up to the 4 bytes the pair takes in
    // UTF-8.
    for (const char16_t c : text)
        bytes += c < 0x80 ? 1 : (c < 0x800 || (c >= 0xD800 && c < 0xE000)) ? 2 : 3;
    return bytes;
}

} // namespace

bool FitsFileNames(const std::vector<std::u16string>& parts, size_t levels)
{
    size_t bytes = 0;
    for (size_t k = 0; k < levels && k < parts.size(); ++k) {
        // The running total is the length of the current level's name, since each level extends
        // the one before.
        bytes += (k > 0 ? 1 : 0) + Utf8Length(parts[k]);
        if (bytes > NAME_MAX)
            return false;
    }
    return true;
}

bool StaysInsideBase(const std::vector<std::u16string>& parts)
{
    for (const auto& part : parts) {
        if (part == u"." || part == u"..")
            return false;
        // The explicit length keeps the NUL in the searched set; without it the literal would end
        // there.
        if (part.find_first_of(std::u16string_view(u"/\0", 2)) != std::u16string::npos)
            return false;
    }
    return true;
}

MaskParts SplitMask(const std::u16string& mask)
{
    const auto tokens = SplitNumber(mask);
    MaskParts parts;
    parts.pattern = Joined(tokens);
    if (tokens.size() == 1) {
        auto level = tokens[0];
        // Split drops empty tokens, so back() has a character to read. "77*" gives the folder
        // "77", without a final delimiter, and a lone "*" gives an empty folder.
        if (level.back() == u'*')
            level.pop_back();
        parts.folder = level;
        parts.insideBase = StaysInsideBase({level}) && FitsFileNames({level}, 1);
        return parts;
    }
    size_t levels = 0;
    // "77:01:0*" stops at the third token: the folder is "77/77 01/" and the pattern "77 01 0*".
    while (levels < tokens.size() && !HasStar(tokens[levels]))
        ++levels;
    const std::vector<std::u16string> folderTokens(tokens.begin(),
                                                   tokens.begin() + static_cast<std::ptrdiff_t>(levels));
    parts.insideBase = StaysInsideBase(folderTokens) && FitsFileNames(folderTokens, levels);
    if (parts.insideBase)
        parts.folder = CumulativeFolder(folderTokens, levels);
    return parts;
}
