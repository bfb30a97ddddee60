#pragma once
// Which entries of a user's list of numbers or masks found nothing, told from the one result list the
// engine gives for the whole list, so that a person who pastes 300 numbers sees the 12 that are missing.

#include "app/ResultList.h"
#include "engine/DataBase.Intf.h"

#include <memory>
#include <string>
#include <vector>

namespace landex::app {

// The entries of list, split as the engine splits it and with blanks around them trimmed, that account for no
// entry of found: a number accounts for the entries of its folder, a mask for the documents below its folder
// whose names match it. baseFolder is the engine's Directory. An empty list misses nothing.
std::vector<std::u16string> MissingEntries(SearchKind kind, const std::u16string& list,
                                           const std::u16string& baseFolder, const TStringDynArray& found);

// The same told from the paths of a search as they come, without holding them.
class MissingEntryTracker
{
public:
    MissingEntryTracker(SearchKind kind, const std::u16string& list, const std::u16string& baseFolder);
    ~MissingEntryTracker();
    MissingEntryTracker(const MissingEntryTracker&) = delete;
    MissingEntryTracker& operator=(const MissingEntryTracker&) = delete;

    void Note(const std::u16string& path);
    std::vector<std::u16string> Missing() const;

private:
    struct Entry;
    std::vector<Entry> FEntries;
    size_t FOpen = 0; // entries not accounted for yet
};

// "Нет в базе: " and the missing entries joined by ", "; empty when none is missing.
std::u16string MissingEntriesText(const std::vector<std::u16string>& missing);

// Whether an entry of a number list can be a cadastral number or a leading part of one: parts of digits
// only, the district and the municipality of two digits, the block of six or seven; a part still being
// typed (the last one) may be shorter.
bool IsNumberText(const std::u16string& entry);

// What a user is told of the missing entries of a list: for a number list, the entries that are no cadastral
// number at all on a line of their own, before those that are simply not in the base. No line when none is
// missing.
std::vector<std::u16string> MissingEntriesLines(SearchKind kind, const std::vector<std::u16string>& missing);

} // namespace landex::app
