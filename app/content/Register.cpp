/*
 * Builds one table out of many stored documents: reads each without its geometry, checks its
 * signature, turns it into rows and writes all the rows in one go at the end. A document that
 * cannot be read is carried on with its path and the failure's message, so one bad file does not
 * stop the run. The counts gathered on the way feed the summary and the warning about cut cells.
 */
#include "app/content/Register.h"

#include "app/content/ContentReader.h"
#include "app/content/RegisterFile.h"
#include "app/content/Texts.h"
#include "app/signature/Description.h"
#include "app/signature/StoredSignature.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace landex::app::content {

namespace {

// How many cut cells the warning names; the count says how many there are in all.
constexpr size_t CutCellsNamed = 20;

// The flag is only ever raised here, not cleared, so the caller passes a fresh false for each
// document.
RegisterDocument ReadDocument(const std::u16string& path, const std::u16string& stylesheet,
                              const signature::TrustStore& trust, bool& unreadable)
{
    RegisterDocument document;
    try {
        document.content = ReadContent(path, stylesheet, {.contours = false});
    } catch (const platform::Exception& error) {
        // ReadContent sets the path only on success, so a failed read needs it set here.
        document.content.path = platform::ToUtf8(path);
        document.content.reason = platform::ToUtf8(platform::Trim(error.Message()));
        unreadable = true;
    }
    // Runs after a failed read too, so the signature outcome is filled in either way.
    document.signature = platform::ToUtf8(signature::OutcomeText(signature::CheckStoredDocument(path, trust)));
    return document;
}

// Returns the cells whose texts were cut to fit (only a workbook's cells have a limit).
std::vector<std::string> Write(const std::u16string& file, RegisterFormat format, const std::vector<Row>& rows)
{
    if (format == RegisterFormat::Xlsx)
        return WriteXlsx(file, RegisterHeader(), rows);
    // WriteXlsx puts RegisterWriteFailedText and the path into its own errors; a CSV failure is
    // rewrapped here to read the same.
    try {
        platform::WriteFileAtomic(file, CsvText(RegisterHeader(), rows));
    } catch (const platform::Exception& error) {
        throw platform::Exception(RegisterWriteFailedText + (u"\"" + file + u"\": ") + error.Message());
    }
    return {};
}

} // namespace

std::optional<RegisterFormat> RegisterFormatOf(const std::u16string& file)
{
    const std::u16string extension = platform::AsciiLower(platform::ExtractFileExt(file));
    if (extension == u".csv")
        return RegisterFormat::Csv;
    if (extension == u".xlsx")
        return RegisterFormat::Xlsx;
    return std::nullopt;
}

RegisterResult MakeRegister(const std::vector<std::u16string>& documents, const std::u16string& file,
                            const RegisterOptions& options, const std::u16string& stylesheet,
                            const signature::TrustStore& trust, const RegisterCallbacks& callbacks)
{
    if (documents.empty())
        throw platform::Exception(RegisterNoDocumentText);
    RegisterResult result;
    std::vector<Row> rows;
    for (const auto& path : documents) {
        // Looked at only before a document: a cancel set during the last one comes too late and
        // the file is still written.
        if (callbacks.cancel != nullptr && callbacks.cancel->load()) {
            result.cancelled = true;
            return result;
        }
        if (callbacks.progress)
            callbacks.progress(result.documents, documents.size(), path);
        bool unreadable = false;
        for (auto& row : RegisterRows(ReadDocument(path, stylesheet, trust, unreadable), options.table))
            rows.push_back(std::move(row));
        result.unreadable += unreadable ? 1 : 0;
        ++result.documents;
    }
    // Nothing touches the file before this point, so a cancel or an exception in the loop leaves
    // an earlier register as it was.
    result.cutCells = Write(file, options.format, rows);
    result.rows = rows.size();
    return result;
}

std::u16string RegisterSummary(const RegisterResult& result, const std::u16string& file)
{
    if (result.cancelled)
        return RegisterCancelledText;
    std::u16string text =
        platform::FormatText(RegisterSummaryText, {file, platform::NumberText(static_cast<long long>(result.documents)),
                                                   platform::NumberText(static_cast<long long>(result.rows))});
    // Unreadable documents are in the first count as well: 10 documents, 2 of them unreadable, are
    // reported as 10 and then 2.
    if (result.unreadable > 0)
        text += platform::FormatText(RegisterUnreadableSummaryText,
                                     {platform::NumberText(static_cast<long long>(result.unreadable))});
    return text;
}

std::u16string RegisterCutText(const RegisterResult& result)
{
    if (result.cutCells.empty())
        return {};
    std::string cells;
    for (size_t i = 0; i < result.cutCells.size() && i < CutCellsNamed; ++i)
        cells += (i > 0 ? ", " : "") + result.cutCells[i];
    // With 25 cut cells, 20 names are followed by the ellipsis; with exactly 20 there is none.
    if (result.cutCells.size() > CutCellsNamed)
        cells += ", …";
    return platform::FormatText(
        RegisterCutCellsText,
        {platform::NumberText(static_cast<long long>(result.cutCells.size())), platform::FromUtf8(cells)});
}

} // namespace landex::app::content
