#include "app/RowExport.h"

#include "app/Messages.h"
#include "app/Texts.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace landex::app {

namespace {

constexpr std::pair<TItemKind, std::u16string_view> KindExtensions[] = {{dbiXML, u".xml"}, {dbiZIP, u".zip"}};

// The engine's kinds only grow; the whole-list export of an empty result list is the one operation that
// empties them. ".." never names a folder of the base, so the lookup empties the list and nothing is copied.
void ForgetExportKinds(IDataBase& engine)
{
    engine.FindbyNumList(u"..");
    engine.UpLoad(true);
}

void UseKinds(IDataBase& engine, TItemKinds wanted)
{
    if ((engine.GetKind().bits & ~wanted.bits) != 0)
        ForgetExportKinds(engine);
    for (const auto& [kind, extension] : KindExtensions)
        if (wanted.Contains(kind))
            engine.AddKind(kind);
    if (engine.GetKind().Empty())
        throw platform::Exception(ExportNoKindText);
}

std::u16string InTarget(const std::u16string& target, const std::u16string& name)
{
    return platform::IncludeTrailingPathDelimiter(target) + name;
}

// What the export of an entry puts in the target, as the engine's export rules have it: a mask entry its
// document's files of the kinds; a listed file itself; a folder its documents and archives at every level.
std::vector<std::u16string> CopiesOf(const std::u16string& entry, SearchKind kind, TItemKinds kinds,
                                     const std::u16string& target)
{
    std::vector<std::u16string> copies;
    if (kind == SearchKind::Mask) {
        const auto stem = platform::ExtractFileStem(entry);
        for (const auto& [each, extension] : KindExtensions)
            if (kinds.Contains(each) && platform::FileExists(InTarget(target, stem + std::u16string(extension))))
                copies.push_back(InTarget(target, stem + std::u16string(extension)));
    } else if (!platform::ExtractFileExt(entry).empty()) {
        copies.push_back(InTarget(target, platform::ExtractFileName(entry)));
    } else {
        for (const auto& [each, extension] : KindExtensions)
            if (kinds.Contains(each))
                for (const auto& file :
                     platform::ListFiles(entry, u"*" + std::u16string(extension), platform::Depth::AllLevels))
                    copies.push_back(InTarget(target, platform::ExtractFileName(file)));
    }
    return copies;
}

RowExport ExportRow(IDataBase& engine, const ExportRequest& request, int row)
{
    RowExport result{row, request.source.Entries[static_cast<size_t>(row)], {}, {}};
    try {
        if (request.source.Kind == SearchKind::Number)
            engine.UpLoad(row, true);
        else
            engine.UpLoadMask(row, true);
        result.copied = CopiesOf(result.entry, request.source.Kind, engine.GetKind(), request.target);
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
    engine.SetDestDirectory(platform::WideString(request.target));
    UseKinds(engine, request.kinds);
    if (!request.rows.empty() && !EnsureEngineList(engine, request.source))
        throw platform::Exception(StaleListText);
    ExportResult result;
    const auto count = request.source.Entries.size();
    for (const int row : request.rows) {
        if (row < 0 || static_cast<size_t>(row) >= count)
            continue;
        if (request.cancel && request.cancel->load()) {
            result.cancelled = true;
            break;
        }
        result.rows.push_back(ExportRow(engine, request, row));
        const auto& done = result.rows.back();
        result.files += done.copied.size();
        if (!done.error.empty()) {
            ++result.failed;
            if (request.stopOnError)
                break;
        }
    }
    return result;
}

} // namespace landex::app
