#pragma once
// The texts of an import run and the files a drop brings.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace landex::frontend {

// "Архив <file name> добавлен." or "Архив <file name> ОШИБКА!".
QString ImportLogLine(const QString& path, bool added);
// The closing error text: each failed full path on a line of its own.
QString ImportFailureText(const QStringList& failedPaths);
// The local ZIP files among dropped addresses, in their order.
QStringList ZipFilesOf(const QList<QUrl>& urls);

} // namespace landex::frontend
