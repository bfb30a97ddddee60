#pragma once
// The export of chosen rows of a list: the engine's kinds made those wanted, the rows put back in step
// with the engine's result list, each row exported by its position, a result per row.

#include "app/ResultList.h"
#include "engine/DataBase.Intf.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace landex::app {

struct ExportRequest
{
    ListSource source;     // the list the rows belong to; its kind picks the engine's export operation
    std::vector<int> rows; // positions in source.Entries, in order
    TItemKinds kinds;      // the kinds wanted now; kinds added by earlier exports are forgotten
    std::u16string target; // the folder that receives the copies
    bool stopOnError = false;
    // Set from any thread; the export stops after the row in hand.
    const std::atomic<bool>* cancel = nullptr;
};

struct RowExport
{
    int row = 0;
    std::u16string entry;
    std::vector<std::u16string> copied; // the target's files this row wrote, by full path, as the engine says
    std::u16string error;               // empty when the row was exported; else copied holds what went before
};

struct ExportResult
{
    std::vector<RowExport> rows;
    std::size_t entries = 0; // rows exported or failed
    std::size_t files = 0;
    std::size_t failed = 0;
    bool cancelled = false; // rows were left when the cancel flag was set
};

// The kinds of the boxes checked: XML, ZIP, both or none.
TItemKinds KindsOf(bool xml, bool zip);

// Raises ExportNoKindText when no kind is wanted and StaleListText when the base no longer gives the
// list's entries; a row's own failure is its error (with stopOnError, the rows after it are left out).
ExportResult ExportRows(IDataBase& engine, const ExportRequest& request);

// Exports every entry the mask search of masks finds as the search page does, each as soon as it is found,
// and hands its result to exported (row: its place among those found), so that an export of the whole base
// holds no list of it; through the engine's export stream when it has one, else from its result list. The
// result counts the rows, rows itself left empty. Raises ExportNoKindText when no kind is wanted; what
// exported raises ends the export.
ExportResult ExportFound(IDataBase& engine, const std::u16string& masks, TItemKinds kinds, const std::u16string& target,
                         const std::function<void(RowExport&&)>& exported);

} // namespace landex::app
