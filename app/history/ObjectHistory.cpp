#include "app/history/ObjectHistory.h"

#include "app/StoredName.h"
#include "app/history/Dates.h"
#include "app/signature/StoredDocuments.h"
#include "common/BaseLayout.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace landex::app::history {

namespace {

// The documents lying directly in the folder of the number's first `levels` parts, in natural order.
std::vector<std::u16string> DocumentsOfFolder(const std::u16string& baseFolder,
                                              const std::vector<std::u16string>& parts, size_t levels)
{
    if (!StaysInsideBase(parts) || !FitsFileNames(parts, levels))
        return {};
    auto folder = baseFolder + u"/" + CumulativeFolder(parts, levels);
    folder.pop_back();
    if (!platform::FolderExists(folder))
        return {};
    return signature::DocumentsOf(platform::ListSorted(folder).files);
}

// yyyymmdd of a document: its own date, else the one its stored name carries.
int DateOf(const HistoryEntry& entry)
{
    if (const int date = IsoDateNumber(entry.document.date); date != 0)
        return date;
    return StoredDate(entry.path);
}

// The number a reading may keep alone: an object below a block. A block's own plans are read whole, since a
// block lists the objects inside it.
std::string OnlyObject(const std::u16string& number)
{
    return SplitNumber(number).size() > 3 ? ModelNumber(number) : std::string();
}

// The document's entry when it describes the object; one that cannot be read is named in the history.
std::optional<HistoryEntry> EntryOf(ObjectHistory& history, const std::u16string& path, const std::string& wanted,
                                    const std::string& only, const ContentReader& read)
{
    try {
        auto document = read(path, only);
        if (FindObject(document, wanted))
            return HistoryEntry{path, std::move(document), {}};
    } catch (const platform::Exception& error) {
        history.unreadable.emplace_back(path, error.Message());
    }
    return std::nullopt;
}

// Oldest first, each with what changed since the one before; documents of one day keep their listed order.
void OrderAndCompare(ObjectHistory& history, const std::string& wanted)
{
    std::stable_sort(history.entries.begin(), history.entries.end(),
                     [](const auto& a, const auto& b) { return DateOf(a) < DateOf(b); });
    for (size_t i = 1; i < history.entries.size(); ++i)
        history.entries[i].changes = Compare(history.entries[i - 1].document, history.entries[i].document, wanted);
}

} // namespace

std::string ModelNumber(const std::u16string& number)
{
    std::u16string joined;
    for (const auto& part : SplitNumber(number))
        joined += (joined.empty() ? u"" : u":") + part;
    return platform::ToUtf8(joined);
}

std::vector<std::u16string> CandidateDocuments(const std::u16string& baseFolder, const std::u16string& number)
{
    const auto parts = SplitNumber(number);
    if (parts.empty())
        return {};
    auto documents = DocumentsOfFolder(baseFolder, parts, parts.size());
    if (parts.size() > 3) {
        const auto plans = DocumentsOfFolder(baseFolder, parts, 3);
        documents.insert(documents.end(), plans.begin(), plans.end());
    }
    return documents;
}

ObjectHistory NewestPairOf(const std::u16string& baseFolder, const std::u16string& number, const ContentReader& read)
{
    const auto wanted = ModelNumber(number);
    const auto candidates = CandidateDocuments(baseFolder, number);
    std::vector<size_t> newestFirst(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i)
        newestFirst[i] = i;
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [&](size_t a, size_t b) { return StoredDate(candidates[a]) > StoredDate(candidates[b]); });
    ObjectHistory history;
    std::map<size_t, HistoryEntry> found; // by place among the candidates, so ties break as in HistoryOf
    std::multiset<int, std::greater<>> dates;
    for (const size_t i : newestFirst) {
        // Two found, and this one is filed under an older day than the second newest: none older can be newer.
        if (dates.size() >= 2 && StoredDate(candidates[i]) < *std::next(dates.begin()))
            break;
        if (auto entry = EntryOf(history, candidates[i], wanted, OnlyObject(number), read)) {
            dates.insert(DateOf(*entry));
            found.emplace(i, std::move(*entry));
        }
    }
    for (auto& placed : found)
        history.entries.push_back(std::move(placed.second));
    OrderAndCompare(history, wanted);
    if (history.entries.size() > 2)
        history.entries.erase(history.entries.begin(), history.entries.end() - 2);
    if (!history.entries.empty())
        history.entries.front().changes.clear(); // what changed before the pair is not the pair's
    return history;
}

ObjectHistory HistoryOf(const std::u16string& baseFolder, const std::u16string& number, const ContentReader& read)
{
    const auto wanted = ModelNumber(number);
    ObjectHistory history;
    for (const auto& path : CandidateDocuments(baseFolder, number))
        if (auto entry = EntryOf(history, path, wanted, OnlyObject(number), read))
            history.entries.push_back(std::move(*entry));
    OrderAndCompare(history, wanted);
    return history;
}

} // namespace landex::app::history
