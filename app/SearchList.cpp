#include "app/SearchList.h"

#include "common/BaseLayout.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Wildcard.h"

#include <optional>

namespace landex::app {

namespace {

inline constexpr char16_t MissingPrefix[] = u"Нет в базе: ";

// Tells whether a found path is one that an entry of the list accounts for.
class EntryMatcher
{
public:
    EntryMatcher(SearchKind kind, const std::u16string& entry, const std::u16string& baseFolder)
    {
        if (kind == SearchKind::Number)
            ForNumber(entry, baseFolder);
        else
            ForMask(entry, baseFolder);
    }

    bool Matches(const std::u16string& path) const
    {
        if (!FInside || path.size() <= FFolder.size() || path.compare(0, FFolder.size(), FFolder) != 0)
            return false;
        const std::u16string_view rest(path.data() + FFolder.size(), path.size() - FFolder.size());
        if (!FPattern)
            return rest.find(platform::PathDelim) == std::u16string_view::npos;
        return FPattern->Matches(platform::ExtractFileName(std::u16string(rest)));
    }

private:
    // The lookup lists the entries lying directly in the number's folder.
    void ForNumber(const std::u16string& entry, const std::u16string& baseFolder)
    {
        const auto parts = SplitNumber(entry);
        FInside = StaysInsideBase(parts);
        FFolder = platform::IncludeTrailingPathDelimiter(baseFolder + platform::PathDelim +
                                                         CumulativeFolder(parts, parts.size()));
    }

    // The search takes matching documents at any depth below the mask's folder.
    void ForMask(const std::u16string& entry, const std::u16string& baseFolder)
    {
        const auto parts = SplitMask(entry);
        FInside = parts.insideBase;
        FFolder =
            platform::IncludeTrailingPathDelimiter(baseFolder + platform::PathDelim + platform::Trim(parts.folder));
        try {
            FPattern.emplace(platform::Trim(parts.pattern) + u"*.xml");
        } catch (const std::exception&) {
            FInside = false; // a pattern the listing refuses finds nothing
        }
    }

    bool FInside = true;
    std::u16string FFolder;
    std::optional<platform::Wildcard> FPattern;
};

} // namespace

std::vector<std::u16string> MissingEntries(SearchKind kind, const std::u16string& list,
                                           const std::u16string& baseFolder, const TStringDynArray& found)
{
    std::vector<std::u16string> missing;
    for (const auto& entry : SplitList(list)) {
        const EntryMatcher matcher(kind, entry, baseFolder);
        bool any = false;
        for (const auto& path : found)
            if ((any = matcher.Matches(path)))
                break;
        if (!any)
            missing.push_back(platform::Trim(entry));
    }
    return missing;
}

std::u16string MissingEntriesText(const std::vector<std::u16string>& missing)
{
    if (missing.empty())
        return {};
    std::u16string text = MissingPrefix;
    for (size_t i = 0; i < missing.size(); ++i)
        text += (i ? u", " : u"") + missing[i];
    return text;
}

} // namespace landex::app
