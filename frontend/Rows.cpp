/*
 * Turns engine entries into what the result lists show and decides which of them get a row. The
 * rows made here carry positions in the entry list they were given, so they are good for that list
 * alone.
 */
#include "frontend/Rows.h"

#include "common/MSStringParser.h"
#include "platform/Paths.h"

#include <unordered_map>

QString RowText(const std::u16string& entry)
{
    return QString::fromStdU16String(platform::ExtractFileName(entry));
}

// "77:01:0001:5" gives "77 01 0001": the loop stops one token early, and the trim drops the blank
// after the last part.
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

bool IsShownEntry(const std::u16string& entry)
{
    return QString::fromStdU16String(platform::ExtractFileExt(entry))
               .compare(QStringLiteral(".inf"), Qt::CaseInsensitive) != 0;
}

std::vector<TResultRow> ShownRows(const TStringDynArray& entries, size_t first, size_t last)
{
    std::vector<TResultRow> rows;
    // first must not exceed last, as the difference is unsigned; last may lie past the end of
    // entries.
    rows.reserve(last - first);
    for (size_t i = first; i < last && i < entries.size(); ++i)
        if (IsShownEntry(entries[i]))
            rows.push_back({i, false});
    return rows;
}

std::vector<TResultRow> RowsOfDocuments(const TStringDynArray& entries, const std::vector<std::u16string>& documents)
{
    std::unordered_map<std::u16string, size_t> first;
    // Walked backwards so that the earliest position of a repeated entry is written last and
    // stays.
    for (size_t i = entries.size(); i-- > 0;)
        first.insert_or_assign(entries[i], i);
    std::vector<TResultRow> rows;
    for (const auto& document : documents)
        if (const auto it = first.find(document); it != first.end()) {
            rows.push_back({it->second, false});
            // Erased once used, so a document given twice gets one row.
            first.erase(it);
        }
    return rows;
}

bool IsFileEntry(const std::u16string& entry)
{
    return !platform::ExtractFileExt(entry).empty();
}
