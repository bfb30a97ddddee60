#include "frontend/Import.h"

#include "frontend/Texts.h"
#include "platform/Paths.h"

QString ImportLogLine(const QString& path, bool added)
{
    const auto name = QString::fromStdU16String(platform::ExtractFileName(path.toStdU16String()));
    return QString::fromUtf16(ImportAddedPrefix) + name +
           QString::fromUtf16(added ? ImportAddedSuffix : ImportFailedSuffix);
}

QString ImportFailureReason(const std::u16string& engineLog)
{
    const auto reason = QString::fromStdU16String(engineLog).trimmed();
    return reason.isEmpty() ? QString::fromUtf16(ImportNothingFoundText) : reason;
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
