/*
 * Asks for a target file, then exports the given documents to it in a job run through the window.
 * An empty answer ends the command before the progress bar or the job is touched. The job works on
 * its own copies of the paths and hands the exporter callbacks for reading content, reporting and
 * cancelling. Progress, log lines and the closing summary go back as posted steps, which are where
 * the widgets are changed.
 */
#include "frontend/GisExport.h"

#include "app/content/ContentReader.h"
#include "app/gis/GisExport.h"
#include "app/gis/GisFormat.h"
#include "frontend/Dialogs.h"
#include "frontend/Import.h"
#include "frontend/KPT.h"
#include "frontend/Texts.h"
#include "platform/Text.h"

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>

namespace landex::frontend {

namespace {

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QString Line(const std::u16string& text)
{
    return PrintableText(QString::fromStdU16String(text));
}

// The target the user names; the format follows the chosen filter's extension when none is typed.
QString AskTarget(TForm1& window, IDialogs& dialogs)
{
    QFileDialog dialog(&window, Text(GisSaveTitleText));
    dialog.setObjectName(QStringLiteral("GisSaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("GeoPackage (*.gpkg)"), QStringLiteral("Shapefile (*.shp)"),
                           QStringLiteral("GeoJSON (*.geojson)"), QStringLiteral("KML (*.kml)"),
                           QStringLiteral("DXF (*.dxf)"), QStringLiteral("MapInfo MIF (*.mif)"),
                           QStringLiteral("FlatGeobuf (*.fgb)")});
    // Matches the first filter, which is selected from the start without a filterSelected signal.
    dialog.setDefaultSuffix(QStringLiteral("gpkg"));
    // For "Shapefile (*.shp)" the part after "*." is "shp)", and dropping its last character
    // leaves "shp". This relies on each filter naming one pattern followed by a closing bracket.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.section(QStringLiteral("*."), 1).chopped(1));
    });
    const auto chosen = dialogs.RunFileDialog(dialog);
    return chosen.isEmpty() ? QString() : chosen.front();
}

} // namespace

void ExportRowsToGis(TForm1& window, IDialogs& dialogs, const std::u16string& programFolder,
                     std::vector<std::u16string> documents, QPlainTextEdit* memo)
{
    const QString target = AskTarget(window, dialogs);
    if (target.isEmpty())
        return;
    // The count must be taken here, before the documents are moved into the job below.
    window.prgLoad->setRange(0, static_cast<int>(documents.size()));
    window.prgLoad->setValue(0);
    window.prgLoad->setFormat(Text(GisProgressText));
    window.prgLoad->show();
    // The memo may be destroyed while the job runs; the pointer then turns null and the posted
    // steps skip the log.
    QPointer<QPlainTextEdit> log(memo);
    window.RunJob([&window, &dialogs, programFolder, target, log,
                   documents = std::move(documents)](IDataBase&, const TWorker::TJob& job) {
        app::gis::GisRequest request;
        request.documents = documents;
        request.writer.target = target.toStdU16String();
        request.writer.format = app::gis::FormatOfPath(request.writer.target);
        request.writer.table = app::gis::ConfiguredCrsTable(programFolder);
        const std::u16string stylesheet = app::content::ContentStylesheet(programFolder + u"/");
        // The posted step holds its own copies of log and line, so it doesn't depend on the locals
        // of the job.
        auto append = [&job, log](const QString& line) {
            job.Post([log, line] {
                if (log)
                    log->appendPlainText(line);
            });
        };
        app::gis::GisCallbacks callbacks;
        callbacks.progress = [&job, &window](size_t done, size_t, const std::u16string&) {
            job.Post([&window, done] { window.prgLoad->setValue(static_cast<int>(done)); });
        };
        callbacks.warning = [&append](const std::u16string& text) { append(Line(text)); };
        callbacks.skipped = [&append](const app::gis::Skipped& skipped) {
            // Gives "document: reason", or "document: object: reason" when a single object was
            // skipped.
            std::u16string line = platform::FromUtf8(skipped.document);
            if (!skipped.object.empty())
                line += u": " + platform::FromUtf8(skipped.object);
            append(Line(line + u": " + platform::FromUtf8(skipped.reason)));
        };
        callbacks.cancelled = [&job] { return job.Cancelled(); };
        const auto result = app::gis::ExportToGis(
            request, [&stylesheet](const std::u16string& path) { return app::content::ReadContent(path, stylesheet); },
            callbacks);
        QStringList summary;
        for (const auto& line : app::gis::SummaryLines(result))
            summary << Line(line);
        // The summary reaches the log whatever the outcome; the box depends on the window still
        // being visible. A cancel request that came too late to stop the export shows neither box,
        // as the result isn't marked cancelled.
        job.Post([&window, &dialogs, log, summary, target, cancelled = result.cancelled] {
            if (log)
                log->appendPlainText(summary.join(u'\n'));
            if (window.isVisible() && !window.CancelRequested())
                dialogs.ShowMessage(TMessageKind::Information,
                                    Text(GisDoneText).arg(target) + QStringLiteral("\r\n") + summary.join(u'\n'));
            else if (cancelled && window.isVisible())
                dialogs.ShowMessage(TMessageKind::Warning, summary.join(u'\n'));
        });
    });
}

} // namespace landex::frontend
