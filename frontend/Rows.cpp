#include "frontend/Rows.h"

#include "common/MSStringParser.h"
#include "platform/Paths.h"

QString RowText(const std::u16string& entry)
{
    return QString::fromStdU16String(platform::ExtractFileName(entry));
}

QString BackText(const QString& number)
{
    TMSStringParser parser(u" ;:");
    const int count = parser.Parse(number.toStdU16String(), true);
    QString text;
    for (int i = 0; i + 1 < count; ++i)
        text += QString::fromStdU16String(parser.GetToken(i)) + u' ';
    return text.trimmed();
}

QString JoinedLines(const QString& plainText)
{
    return QString(plainText).replace(u'\n', QStringLiteral("\r\n"));
}
