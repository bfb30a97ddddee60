/*
 * Works out which entries of a user's list found nothing, by matching found paths back to the
 * entries. A MissingEntryTracker builds one EntryMatcher per entry from the same kind, list and
 * base folder as the search; Note marks the entries a path accounts for, and Missing returns the
 * rest in list order. MissingEntries does this for a ready list. The text functions then word the
 * result, setting apart entries that are not numbers at all.
 */
#include "app/SearchList.h"

#include "app/Texts.h"

#include "common/BaseLayout.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Wildcard.h"

#include <iterator>
#include <optional>

namespace landex::app {

namespace {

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
        // FInside has to be tested first: a refused mask leaves FPattern unset, and would
        // otherwise be matched like a number. The folder itself is no match, only what lies below
        // it.
        if (!FInside || path.size() <= FFolder.size() || path.compare(0, FFolder.size(), FFolder) != 0)
            return false;
        const std::u16string_view rest(path.data() + FFolder.size(), path.size() - FFolder.size());
        // No pattern means a number, where a further delimiter shows that the path lies deeper
        // than the number's folder.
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
        // The trailing delimiter keeps a folder named 40 from claiming paths under one named 401.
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
            // The user's pattern is a beginning of the name: 40_27 becomes 40_27*.xml and matches
            // 40_27_1.xml.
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

// Defined here because it holds EntryMatcher, which is local to this file.
struct MissingEntryTracker::Entry
{
    std::u16string text;
    EntryMatcher matcher;
    bool accounted = false;
};

MissingEntryTracker::MissingEntryTracker(SearchKind kind, const std::u16string& list, const std::u16string& baseFolder)
{
    for (const auto& entry : SplitList(list))
        FEntries.push_back({platform::Trim(entry), EntryMatcher(kind, entry, baseFolder)});
    FOpen = FEntries.size();
}

// Has to stand after Entry is complete, since it destroys the vector of entries.
MissingEntryTracker::~MissingEntryTracker() = default;

void MissingEntryTracker::Note(const std::u16string& path)
{
    // Once every entry is accounted for, the remaining paths of a long search cost nothing.
    if (FOpen == 0)
        return;
    // Does not stop at the first match, as one path can account for several entries, such as a
    // number listed twice or overlapping masks.
    for (auto& entry : FEntries)
        if (!entry.accounted && entry.matcher.Matches(path)) {
            entry.accounted = true;
            --FOpen;
        }
}

std::vector<std::u16string> MissingEntryTracker::Missing() const
{
    std::vector<std::u16string> missing;
    for (const auto& entry : FEntries)
        if (!entry.accounted)
            missing.push_back(entry.text);
    return missing;
}

std::vector<std::u16string> MissingEntries(SearchKind kind, const std::u16string& list,
                                           const std::u16string& baseFolder, const TStringDynArray& found)
{
    MissingEntryTracker tracker(kind, list, baseFolder);
    for (const auto& path : found)
        tracker.Note(path);
    return tracker.Missing();
}

namespace {

std::u16string Joined(const char16_t* prefix, const std::vector<std::u16string>& entries)
{
    std::u16string text = prefix;
    for (size_t i = 0; i < entries.size(); ++i)
        text += (i ? u", " : u"") + entries[i];
    return text;
}

// The longest and, once a later part follows, the shortest a part of a number may be, by its position.
struct PartLength
{
    size_t shortest;
    size_t longest;
};
// Parts after the third have no limit on length; only their digits are checked.
constexpr PartLength PartLengths[] = {{2, 2}, {2, 2}, {6, 7}};

} // namespace

std::u16string MissingEntriesText(const std::vector<std::u16string>& missing)
{
    return missing.empty() ? std::u16string() : Joined(MissingPrefixText, missing);
}

bool IsNumberText(const std::u16string& entry)
{
    const auto parts = SplitNumber(platform::Trim(entry));
    if (parts.empty())
        return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        for (const char16_t c : parts[i])
            if (c < u'0' || c > u'9')
                return false;
        if (i >= std::size(PartLengths))
            continue;
        const bool last = i + 1 == parts.size();
        // The longest length binds every listed part, the shortest only those with a part after
        // them. So 40:27:04 passes as unfinished, while 40:2:040101 fails on its second part.
        if (parts[i].size() > PartLengths[i].longest || (!last && parts[i].size() < PartLengths[i].shortest))
            return false;
    }
    return true;
}

std::vector<std::u16string> MissingEntriesLines(SearchKind kind, const std::vector<std::u16string>& missing)
{
    std::vector<std::u16string> absent;
    std::vector<std::u16string> malformed;
    // Masks have no such form to check, so they all count as absent.
    for (const auto& entry : missing)
        (kind == SearchKind::Number && !IsNumberText(entry) ? malformed : absent).push_back(entry);
    std::vector<std::u16string> lines;
    if (!malformed.empty())
        lines.push_back(Joined(NotANumberPrefixText, malformed));
    if (!absent.empty())
        lines.push_back(Joined(MissingPrefixText, absent));
    return lines;
}

} // namespace landex::app
