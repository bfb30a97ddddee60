#pragma once
// The history of one object: every stored document that describes it — its own extracts and passports, and
// the plans of its block that list it — oldest first, each with what changed since the one before.

#include "app/content/Content.h"
#include "app/history/Comparison.h"

#include <functional>
#include <string>
#include <vector>

namespace landex::app::history {

// Reads a stored document. Given an object's number, it may pass over a plan's other parcels and buildings
// unread (content::ReadOptions::object); given none, it reads the whole document.
using ContentReader = std::function<content::Document(const std::u16string& storedXml, const std::string& object)>;

struct HistoryEntry
{
    std::u16string path;
    content::Document document;
    // What changed since the entry before; empty for the first.
    std::vector<Change> changes;
};

struct ObjectHistory
{
    std::vector<HistoryEntry> entries;
    // Documents that could not be read, with why; they take no part in the comparisons.
    std::vector<std::pair<std::u16string, std::u16string>> unreadable;
};

// The stored documents that may describe the object of `number` in the base: those of its own folder, and,
// for a number below a block, the documents of the block's folder (its plans). Read from the folders
// directly, so that no engine's result list (which a window's rows stand on) is replaced.
std::vector<std::u16string> CandidateDocuments(const std::u16string& baseFolder, const std::u16string& number);

// The history of `number` from the candidate documents: those whose reading describes the object, ordered by
// their date (the stored name's date where the document gives none), oldest first.
ObjectHistory HistoryOf(const std::u16string& baseFolder, const std::u16string& number, const ContentReader& read);

// The two newest documents that describe `number` (older first; fewer when fewer do), read newest first by
// their stored names' dates, so older documents — a block's big plan among them — are not read at all.
ObjectHistory NewestPairOf(const std::u16string& baseFolder, const std::u16string& number, const ContentReader& read);

// The cadastral number in colons as the model writes it ("40 27 040101 253" gives "40:27:040101:253").
std::string ModelNumber(const std::u16string& number);

} // namespace landex::app::history
