#include "frontend/Import.h"

#include "app/Texts.h"
#include "frontend/Texts.h"
#include "platform/Paths.h"

namespace landex::frontend {

QString ImportLogLine(const QString& path, bool added)
{
    const auto name = QString::fromStdU16String(platform::ExtractFileName(path.toStdU16String()));
    return QString::fromUtf16(app::ArchiveText) + name +
           QString::fromUtf16(added ? app::ArchiveAddedText : app::ArchiveFailedText);
}

QString ImportFailureText(const QStringList& failedPaths)
{
    QString text = QString::fromUtf16(ImportFailedText) + QStringLiteral("\r\n");
    for (const auto& path : failedPaths)
        text += path + QStringLiteral("\r\n");
    return text;
}

QStringList ZipFilesOf(const QList<QUrl>& urls)
{
    QStringList files;
    for (const auto& url : urls) {
        const auto path = url.toLocalFile();
        if (url.isLocalFile() && path.endsWith(u".zip", Qt::CaseInsensitive))
            files << path;
    }
    return files;
}

} // namespace landex::frontend
