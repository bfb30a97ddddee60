#pragma once
// The texts of the browse and search pages: a row for a result entry, the number one level up.

#include <QString>

#include <string>

// The last path component of a result entry: a folder's name or a file's name with its extension.
QString RowText(const std::u16string& entry);
// The number without its last part, parts split at blanks, semicolons and colons and joined by blanks;
// empty with fewer than two parts.
QString BackText(const QString& number);
// The lines of a multi-line box joined with CR LF, as the engine splits lists.
QString JoinedLines(const QString& plainText);
