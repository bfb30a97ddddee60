#pragma once
// The information report of chosen rows: the engine's line about each document, or why there is none.

#include "app/ResultList.h"
#include "engine/DataBase.Intf.h"

#include <atomic>
#include <string>
#include <vector>

namespace landex::app {

struct InformationLine
{
    std::u16string entry;
    std::u16string line;    // the line the engine gave, or a text of ours for a folder row
    bool described = false; // true when the line describes a document
    std::u16string error;   // the engine's error, when it raised
    // What the line of a described document says, as the engine handed it over field by field.
    std::u16string number = {};
    std::u16string date = {}; // of its certification, as its description writes it
    std::u16string certification = {};
};

// Each line is the engine's description of the document (IDocumentInformation), which an engine that gives
// none cannot make: that raises for every document.
// Raises StaleListText when the base no longer gives the list's entries; with stopOnError the report ends
// at the first row the engine raised for; a set cancel flag ends it after the row in hand.
std::vector<InformationLine> ReportRows(IDataBase& engine, const ListSource& source, const std::vector<int>& rows,
                                        bool stopOnError = false, const std::atomic<bool>* cancel = nullptr);
// One stored path, as the command line describes what it is given.
InformationLine ReportPath(IDataBase& engine, const std::u16string& path);
// The window's line for a row: for a document, the line a person reads with the engine's line beside it in
// brackets ("40:27:040101:253 — выписка, 29.11.2021, № 99/2021/434426172   (40:27:040101:253,2021-11-29,…)");
// any other row's line as it is.
std::u16string ShownLine(const InformationLine& line);

} // namespace landex::app
