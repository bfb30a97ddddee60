/*
 * Exports entries either by row from a known list or straight from a mask search. Both ways set
 * the target folder and settle the engine's kinds before anything is copied. ExportRows then
 * restores the result list and exports row by row; ExportFound lets the engine stream its finds
 * through ExportedRows, or searches first and falls back on ExportRows. Count keeps the totals in
 * both.
 */
#include "app/RowExport.h"

#include "app/Messages.h"
#include "app/Texts.h"
#include "platform/Exception.h"

#include <numeric>

namespace landex::app {

namespace {

// The engine's kinds only grow; the whole-list export of an empty result list is the one operation that
// empties them. ".." never names a folder of the base, so the lookup empties the list and nothing is copied.
void ForgetExportKinds(IDataBase& engine)
{
    engine.FindbyNumList(u"..");
    engine.UpLoad(true);
}

// Must run before the result list is relied on, because forgetting kinds replaces that list with
// an empty one.
void UseKinds(IDataBase& engine, TItemKinds wanted)
{
    // True when the engine holds a kind that is not wanted. With XML and ZIP held and only XML
    // wanted, the ZIP bit remains, so both are forgotten and XML is added again below.
    if ((engine.GetKind().bits & ~wanted.bits) != 0)
        ForgetExportKinds(engine);
    for (const auto kind : {dbiXML, dbiZIP})
        if (wanted.Contains(kind))
            engine.AddKind(kind);
    if (engine.GetKind().Empty())
        throw platform::Exception(ExportNoKindText);
}

// Files of a failed row count as well, since they were copied before it failed.
void Count(ExportResult& result, const RowExport& row)
{
    ++result.entries;
    result.files += row.copied.size();
    if (!row.error.empty())
        ++result.failed;
}

// Holds references only, so the result and the callback must outlive it.
class ExportedRows final : public IExportedItems
{
public:
    ExportedRows(ExportResult& result, const std::function<void(RowExport&&)>& exported)
        : FResult(result), FExported(exported)
    {
    }

    void Exported(std::u16string&& Entry, TExportRecord&& Record) override
    {
        // The row number is the count so far, so it must be read before Count raises it: the first
        // entry gets 0.
        RowExport row{static_cast<int>(FResult.entries), std::move(Entry), std::move(Record.Copied),
                      std::move(Record.Message)};
        Count(FResult, row);
        FExported(std::move(row));
    }

private:
    ExportResult& FResult;
    const std::function<void(RowExport&&)>& FExported;
};

IExportRecordsPtr RecordsOf(IDataBase& engine)
{
    auto records = platform::QueryInterfaceOf<IExportRecords>(engine, IID_IExportRecords);
    if (!records)
        throw platform::Exception(u"The engine does not report export records");
    return records;
}

// A number lookup's entries go out as the browse page exports them, a mask search's as the search page does.
RowExport ExportRow(IExportRecords& engine, const ExportRequest& request, int row)
{
    RowExport result{row, request.source.Entries[static_cast<size_t>(row)], {}, {}};
    // A failure is kept in the row's own error, so the rows after it can still be exported.
    try {
        auto record = engine.ExportEntry(row, request.source.Kind != SearchKind::Number);
        result.copied = std::move(record.Copied);
        result.error = std::move(record.Message);
    } catch (const std::exception& error) {
        result.error = MessageOf(error);
    }
    return result;
}

} // namespace

TItemKinds KindsOf(bool xml, bool zip)
{
    TItemKinds kinds;
    if (xml)
        kinds.Include(dbiXML);
    if (zip)
        kinds.Include(dbiZIP);
    return kinds;
}

ExportResult ExportRows(IDataBase& engine, const ExportRequest& request)
{
    const auto records = RecordsOf(engine);
    engine.SetDestDirectory(platform::WideString(request.target));
    UseKinds(engine, request.kinds);
    // Comes after UseKinds, which may have emptied the engine's list; the list's own search then
    // fills it again. With no rows there is nothing to restore.
    if (!request.rows.empty() && !EnsureEngineList(engine, request.source))
        throw platform::Exception(StaleListText);
    ExportResult result;
    const auto count = request.source.Entries.size();
    for (const int row : request.rows) {
        if (row < 0 || static_cast<size_t>(row) >= count)
            continue;
        // Checked only when a valid row is still waiting, so a flag set during the last row does
        // not mark the result cancelled.
        if (request.cancel && request.cancel->load()) {
            result.cancelled = true;
            break;
        }
        result.rows.push_back(ExportRow(*records, request, row));
        Count(result, result.rows.back());
        if (!result.rows.back().error.empty() && request.stopOnError)
            break;
    }
    return result;
}

ExportResult ExportFound(IDataBase& engine, const std::u16string& masks, TItemKinds kinds, const std::u16string& target,
                         const std::function<void(RowExport&&)>& exported)
{
    const auto stream = platform::QueryInterfaceOf<IExportStream>(engine, IID_IExportStream);
    if (!stream) {
        ExportRequest request{Search(engine, SearchKind::Mask, masks), {}, kinds, target};
        request.rows.resize(request.source.Entries.size());
        // Chooses every entry in order: three finds give rows 0, 1, 2.
        std::iota(request.rows.begin(), request.rows.end(), 0);
        auto result = ExportRows(engine, request);
        // On this path the callback first runs when the whole export is over, and the results are
        // held until then.
        for (auto& row : result.rows)
            exported(std::move(row));
        // The rows have been moved from; the totals stay.
        result.rows.clear();
        return result;
    }
    engine.SetDestDirectory(platform::WideString(target));
    UseKinds(engine, kinds);
    ExportResult result;
    ExportedRows rows(result, exported);
    stream->ExportByMaskList(masks, rows);
    return result;
}

} // namespace landex::app
