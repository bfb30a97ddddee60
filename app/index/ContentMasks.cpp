/*
 * Each hit's file name is split at blanks, and a star goes on the part whose index equals the
 * number of folders between the base and the file.
 */
#include "app/index/ContentMasks.h"

#include "platform/Paths.h"

namespace landex::app::index {

namespace {

// Empty pieces are dropped, so leading or doubled delimiters add nothing; a blank as delimiter
// also splits at tabs and line breaks.
std::vector<std::u16string> Split(std::u16string_view text, char16_t delimiter)
{
    std::vector<std::u16string> parts;
    std::u16string part;
    for (const char16_t c : text) {
        if (c == delimiter || (delimiter == u' ' && (c == u'\t' || c == u'\r' || c == u'\n'))) {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

} // namespace

std::u16string MasksOf(const std::vector<DocumentHit>& hits, const std::u16string& base)
{
    const std::u16string root = platform::IncludeTrailingPathDelimiter(base);
    std::u16string masks;
    for (const auto& hit : hits) {
        if (!hit.row.path.starts_with(root))
            continue;
        // The last piece is the file name, hence minus one: below root "/b/", "/b/a/c/x y z.xml"
        // has 3 pieces and 2 levels, so the mask is "x y z*".
        const auto levels = Split(std::u16string_view(hit.row.path).substr(root.size()), u'/').size() - 1;
        auto parts = Split(platform::ExtractFileStem(hit.row.path), u' ');
        // The mask search takes the parts before the starred one as folder levels.
        if (parts.size() <= levels)
            continue;
        parts[levels] += u'*';
        std::u16string mask;
        for (const auto& part : parts)
            mask += (mask.empty() ? u"" : u" ") + part;
        masks += (masks.empty() ? u"" : u"\n") + mask;
    }
    return masks;
}

std::vector<std::u16string> WordsOf(const std::u16string& line)
{
    return Split(line, u' ');
}

} // namespace landex::app::index
