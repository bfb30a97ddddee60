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

int SecondNewestDate(const std::vector<HistoryEntry>& entries)
{
    std::vector<int> dates;
    dates.reserve(entries.size());
    for (const auto& entry : entries)
        dates.push_back(DateOf(entry));
    std::sort(dates.begin(), dates.end(), std::greater<>());
    return dates.at(1);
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
    std::vector<size_t> found; // each entry's place among the candidates, for ties as HistoryOf breaks them
    for (const size_t i : newestFirst) {
        // Two found, and this one is filed under an older day than the second newest: none older can be newer.
        if (history.entries.size() >= 2 && StoredDate(candidates[i]) < SecondNewestDate(history.entries))
            break;
        try {
            auto document = read(candidates[i]);
            if (FindObject(document, wanted)) {
                history.entries.push_back({candidates[i], std::move(document), {}});
                found.push_back(i);
            }
        } catch (const platform::Exception& error) {
            history.unreadable.emplace_back(candidates[i], error.Message());
        }
    }
    std::vector<size_t> order(found.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int da = DateOf(history.entries[a]), db = DateOf(history.entries[b]);
        return da != db ? da < db : found[a] < found[b];
    });
    ObjectHistory pair{{}, std::move(history.unreadable)};
    for (size_t k = order.size() > 2 ? order.size() - 2 : 0; k < order.size(); ++k)
        pair.entries.push_back(std::move(history.entries[order[k]]));
    if (pair.entries.size() == 2)
        pair.entries[1].changes = Compare(pair.entries[0].document, pair.entries[1].document, wanted);
    return pair;
}

ObjectHistory HistoryOf(const std::u16string& baseFolder, const std::u16string& number, const ContentReader& read)
{
    const auto wanted = ModelNumber(number);
    ObjectHistory history;
    for (const auto& path : CandidateDocuments(baseFolder, number)) {
        try {
            auto document = read(path);
            if (FindObject(document, wanted))
                history.entries.push_back({path, std::move(document), {}});
        } catch (const platform::Exception& error) {
            history.unreadable.emplace_back(path, error.Message());
        }
    }
    std::stable_sort(history.entries.begin(), history.entries.end(),
                     [](const auto& a, const auto& b) { return DateOf(a) < DateOf(b); });
    for (size_t i = 1; i < history.entries.size(); ++i)
        history.entries[i].changes = Compare(history.entries[i - 1].document, history.entries[i].document, wanted);
    return history;
}

} // namespace landex::app::history
