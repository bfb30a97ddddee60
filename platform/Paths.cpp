/*
 * Splits and rebuilds path strings without touching the disk. Separator positions come from one
 * helper, and the stem, folder and extension-changing functions build on the basic extractors, so
 * a change to what counts as a separator or an extension reaches them all.
 */
#include "platform/Paths.h"

#include "platform/Text.h"

namespace platform {

namespace {

// Index just after the last of chars, or 0 when there is none, so it serves both as the start of
// the name and as the length of the folder part.
size_t LastOf(std::u16string_view path, std::u16string_view chars)
{
    const auto p = path.find_last_of(chars);
    return p == std::u16string_view::npos ? 0 : p + 1;
}

} // namespace

std::u16string ExtractFileName(std::u16string_view path)
{
    return std::u16string(path.substr(LastOf(path, u"\\/:")));
}

std::u16string ExtractFileExt(std::u16string_view path)
{
    const auto dot = path.find_last_of(u'.');
    // A dot inside a folder name does not count: in "a.b/c" the dot is at 1 and the name starts at
    // 4, so the result is empty.
    if (dot == std::u16string_view::npos || dot < LastOf(path, u"\\/"))
        return {};
    return std::u16string(path.substr(dot));
}

std::u16string ExtractFilePath(std::u16string_view path)
{
    return std::u16string(path.substr(0, LastOf(path, u"\\/:")));
}

std::u16string ExtractFileDir(std::u16string_view path)
{
    auto dir = ExtractFilePath(path);
    // One delimiter at most is dropped, and a lone "/" is kept as the root.
    if (dir.size() > 1 && (dir.back() == u'/' || dir.back() == u'\\'))
        dir.pop_back();
    return dir;
}

std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view extension)
{
    const auto ext = ExtractFileExt(path);
    return std::u16string(path.substr(0, path.size() - ext.size())) + std::u16string(extension);
}

std::u16string ExtractFileStem(std::u16string_view path)
{
    const auto name = ExtractFileName(path);
    return name.substr(0, name.size() - ExtractFileExt(name).size());
}

bool HasExtension(std::u16string_view path, std::u16string_view extension)
{
    // Only the path's side is lowered, so an extension passed with capitals never matches.
    return AsciiLower(ExtractFileExt(path)) == extension;
}

std::vector<std::u16string> ExtensionCases(std::u16string_view extension)
{
    const auto lower = AsciiLower(std::u16string(extension));
    std::vector<size_t> letters;
    for (size_t i = 0; i < lower.size(); ++i)
        if (lower[i] >= u'a' && lower[i] <= u'z')
            letters.push_back(i);
    std::vector<std::u16string> cases{std::u16string(extension)};
    if (letters.size() > 8) // no extension the base keeps is that long
        return cases;
    // Each bit of spelling raises one letter: for ".xml" there are 8 spellings, and 5 (bits 0 and
    // 2) gives ".XmL".
    for (size_t spelling = 0; spelling < (size_t(1) << letters.size()); ++spelling) {
        auto variant = lower;
        for (size_t bit = 0; bit < letters.size(); ++bit)
            if (spelling & (size_t(1) << bit))
                variant[letters[bit]] = static_cast<char16_t>(variant[letters[bit]] - u'a' + u'A');
        // The given spelling is already first in the list.
        if (variant != extension)
            cases.push_back(std::move(variant));
    }
    return cases;
}

std::u16string IncludeTrailingPathDelimiter(std::u16string_view path)
{
    std::u16string out(path);
    if (out.empty() || out.back() != PathDelim)
        out += PathDelim;
    return out;
}

std::u16string ExcludeTrailingPathDelimiter(std::u16string_view path)
{
    std::u16string out(path);
    while (out.size() > 1 && out.back() == PathDelim)
        out.pop_back();
    return out;
}

} // namespace platform
