#pragma once
// The texts of the browse and search pages: a row for a result entry, the number one level up.

#include "engine/DataBase.Intf.h"
#include "frontend/ResultModel.h"

#include <QString>

#include <string>
#include <vector>

// The last path component of a result entry: a folder's name or a file's name with its extension.
QString RowText(const std::u16string& entry);
// The number without its last part, parts split at blanks, semicolons and colons and joined by blanks;
// empty with fewer than two parts.
QString BackText(const QString& number);
// The lines of a multi-line box joined with CR LF, as the engine splits lists.
QString JoinedLines(const QString& plainText);

// False for what the base holds but a person never picks: document-info files (the listings themselves
// leave out the file services' temporaries).
bool IsShownEntry(const std::u16string& entry);
// The rows of entries [first, last) that are shown, each with its entry's position.
std::vector<TResultRow> ShownRows(const TStringDynArray& entries, size_t first, size_t last);
// The rows of exactly these documents, in their order, each once: the first entry naming it. (A mask made
// from a stored name also lists that name's later copies, "… (2).xml", which are rows only when given too.)
std::vector<TResultRow> RowsOfDocuments(const TStringDynArray& entries, const std::vector<std::u16string>& documents);
// True for an entry naming a file: a result entry without an extension is a folder.
bool IsFileEntry(const std::u16string& entry);
