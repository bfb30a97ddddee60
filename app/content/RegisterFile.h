#pragma once
// A register's table written as a file: CSV for any program (';' between fields, UTF-8 with a byte-order mark
// so that a spreadsheet in Russian opens it, RFC 4180 quoting, decimal commas and dd.mm.yyyy dates) or XLSX
// (a frozen bold header with filters, fitting widths, long texts wrapped, numbers and dates as such).

#include "app/content/RegisterTable.h"

#include <string>
#include <vector>

namespace landex::app::content {

// The CSV text of the header and rows. A text that a spreadsheet would take for a formula (starting with
// =, +, - or @) is written after an apostrophe, so that a document's text never runs as one.
std::string CsvText(const std::vector<std::string>& header, const std::vector<Row>& rows);

// Writes the workbook to path in one step: what was there stays until the new file is whole. Raises
// platform::Exception with RegisterWriteFailedText, the path and the reason. A text longer than a cell holds
// (32,767 characters) keeps its first 32,766 and an ellipsis; the names of those cells ("Q12") are returned.
std::vector<std::string> WriteXlsx(const std::u16string& path, const std::vector<std::string>& header,
                                   const std::vector<Row>& rows);

} // namespace landex::app::content
