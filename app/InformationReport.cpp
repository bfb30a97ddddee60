/*
 * Builds report lines for stored paths and turns them into the text a window shows. ReportRows
 * brings the engine's list back in step once, then passes each chosen entry to ReportPath, which
 * asks Describe and turns what it raises into the line's error. One bad document therefore costs
 * one line, while a stale list ends the whole report.
 */
#include "app/InformationReport.h"

#include "app/DocumentLine.h"
#include "app/Messages.h"
#include "app/Texts.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <utility>

namespace landex::app {

namespace {

InformationLine Describe(IDataBase& engine, const std::u16string& entry)
{
    InformationLine result{entry, {}, false, {}, {}, {}, {}};
    // A folder row is answered from its name alone, before the engine is asked, and stays not
    // described.
    if (platform::FolderExists(entry)) {
        result.line = platform::FormatText(FolderRowText, {platform::ExtractFileName(entry)});
        return result;
    }
    const auto information = platform::QueryInterfaceOf<IDocumentInformation>(engine, IID_IDocumentInformation);
    if (!information)
        throw platform::Exception(u"The engine does not describe documents");
    auto facts = information->DescribeDocument(entry);
    result.line = std::move(facts.Line);
    result.described = facts.Described;
    result.number = std::move(facts.Number);
    result.date = std::move(facts.Date);
    result.certification = std::move(facts.Certification);
    return result;
}

} // namespace

InformationLine ReportPath(IDataBase& engine, const std::u16string& path)
{
    try {
        return Describe(engine, path);
    } catch (const std::exception& error) {
        return {path, {}, false, MessageOf(error), {}, {}, {}};
    }
}

std::u16string ShownLine(const InformationLine& line)
{
    // A row that failed has an empty line, so this gives an empty text; its reason is in error.
    if (!line.described)
        return line.line;
    return PersonLine(line) + u"   (" + line.line + u")";
}

std::vector<InformationLine> ReportRows(IDataBase& engine, const ListSource& source, const std::vector<int>& rows,
                                        bool stopOnError, const std::atomic<bool>* cancel)
{
    std::vector<InformationLine> lines;
    if (rows.empty())
        return lines;
    if (!EnsureEngineList(engine, source))
        throw platform::Exception(StaleListText);
    for (const int row : rows) {
        // Rows out of range leave no line: with three entries, rows 0, 7, 1 give two lines. Match
        // lines to rows by entry, not by index.
        if (row < 0 || static_cast<size_t>(row) >= source.Entries.size())
            continue;
        if (cancel && cancel->load())
            break;
        lines.push_back(ReportPath(engine, source.Entries[static_cast<size_t>(row)]));
        // The failed row is already in lines, so its error is the last thing reported.
        if (stopOnError && !lines.back().error.empty())
            break;
    }
    return lines;
}

} // namespace landex::app
