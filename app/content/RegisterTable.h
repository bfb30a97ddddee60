#pragma once
// The register's table: its columns (RegisterColumnTexts) and the rows of one document, one per object or
// one per right, each cell a text, a number or a date; the CSV and XLSX writers only lay the cells out.

#include "app/content/Content.h"

#include <string>
#include <vector>

namespace landex::app::content {

enum class CellType
{
    Text,
    Number, // text as the shortest decimal with a point
    Date,   // text yyyy-mm-dd
};

struct Cell
{
    std::string text;
    CellType type = CellType::Text;
};
using Row = std::vector<Cell>;

enum class RowsPer
{
    Object,
    Right,
};

struct TableOptions
{
    RowsPer per = RowsPer::Object;
    // Private persons' names become PrivatePersonText.
    bool noPersons = false;
};

// A document as the register sees it: its content (or the reason it has none) and its signature's verdict.
struct RegisterDocument
{
    Document content;
    std::string signature;
};

std::vector<std::string> RegisterHeader();

// The document's rows, at least one: a document without objects gets one with its own columns and the reason
// in the last; per right, an object without rights gets one row with empty right columns.
std::vector<Row> RegisterRows(const RegisterDocument& document, const TableOptions& options);

std::string ObjectKindWords(const Object& object);
std::string DocumentKindWords(DocumentKind kind);

} // namespace landex::app::content
