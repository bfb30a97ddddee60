#pragma once
// The texts of an import run and the paths a drop brings.

#include "app/ImportBatch.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace landex::frontend {

// The text with every control character (C0, DEL, C1) shown as \xNN, so a hostile name cannot break a line.
QString PrintableText(const QString& text);
// "Архив <file name> добавлен." (with a note when it replaced an earlier copy) or "Архив <file name> ОШИБКА!"
// followed by the reasons.
QString ImportLogLine(const app::ArchiveResult& archive);
// The line for a file that was given or found but is not a ZIP archive.
QString NotAnArchiveLine(const QString& path);
// What the window says when a run has ended: counts, and each failed archive with its reasons.
QString ImportClosingText(const app::ImportBatchResult& batch);
// What a drop brings: local folders and ZIP files to import, other local files refused, in their order.
struct TDroppedPaths
{
    QStringList Importable;
    QStringList Refused;
};
TDroppedPaths DroppedPaths(const QList<QUrl>& urls);

} // namespace landex::frontend
