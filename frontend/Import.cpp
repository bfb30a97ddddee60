/*
 * Turns import results into lines for the log and the closing message, and sorts dropped URLs into
 * paths to import and paths to refuse. Names and reasons pass through PrintableText before they
 * are shown.
 */
#include "frontend/Import.h"

#include "app/Messages.h"
#include "app/Texts.h"
#include "frontend/Texts.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QFileInfo>

#include <algorithm>

namespace landex::frontend {

namespace {

QString Q(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

QString FileName(const std::u16string& path)
{
    return PrintableText(Q(platform::ExtractFileName(path)));
}

bool ReplacedACopy(const app::ArchiveResult& archive)
{
    return std::any_of(archive.documents.begin(), archive.documents.end(),
                       [](const auto& document) { return document.outcome == app::StoredOutcome::Replaced; });
}

} // namespace

QString PrintableText(const QString& text)
{
    return QString::fromStdU16String(platform::ControlsEscaped(text.toStdU16String()));
}

QString ImportLogLine(const app::ArchiveResult& archive)
{
    // One replaced document is enough for the whole archive to get the replaced wording.
    const std::u16string_view added = ReplacedACopy(archive) ? ImportReplacedText : app::ArchiveAddedText;
    return PrintableText(Q(archive.Line(platform::ExtractFileName(archive.archive), added)));
}

QString NotAnArchiveLine(const QString& path)
{
    return QString::fromUtf16(NotAnArchivePrefix) + FileName(path.toStdU16String()) +
           QString::fromUtf16(NotAnArchiveSuffix);
}

QString ImportClosingText(const app::ImportBatchResult& batch)
{
    const auto& totals = batch.totals;
    // The opening words appear only for a run with no failure that was not cancelled. With 3
    // added, 1 failed and 2 not done after a cancel, the text starts at the counts, goes on with
    // the cancelled note ending in "2." and then lists the failed archive.
    QString text = batch.totals.failed == 0 && !batch.cancelled ? QString::fromUtf16(ImportDoneText) + u' ' : QString();
    text += Q(app::ImportSummaryText(totals.added, totals.failed));
    if (batch.cancelled)
        text += QString::fromUtf16(app::SummaryCancelledText) + QString::number(totals.notDone) + u'.';
    if (totals.failed == 0)
        return text;
    text += QStringLiteral("\r\n") + QString::fromUtf16(ImportFailedText) + QStringLiteral("\r\n");
    for (const auto& archive : batch.archives)
        if (!archive.added)
            text += PrintableText(Q(archive.archive)) + QStringLiteral(" — ") + PrintableText(Q(archive.Reason())) +
                    QStringLiteral("\r\n");
    return text;
}

TDroppedPaths DroppedPaths(const QList<QUrl>& urls)
{
    TDroppedPaths paths;
    for (const auto& url : urls) {
        // URLs that are not local files land in neither list, so a drop of web links alone yields
        // two empty lists.
        if (!url.isLocalFile())
            continue;
        const auto path = url.toLocalFile();
        // A folder is taken whatever its name, a file by its ending in either case: "a.ZIP" is
        // importable, "a.7z" refused. The contents are not looked at here.
        if (QFileInfo(path).isDir() || path.endsWith(u".zip", Qt::CaseInsensitive))
            paths.Importable << path;
        else
            paths.Refused << path;
    }
    return paths;
}

} // namespace landex::frontend
