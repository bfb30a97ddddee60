/*
 * Turns a header and rows of typed cells into CSV text or an XLSX workbook. The CSV is built in
 * memory and handed back for the caller to store. The workbook is written by libxlsxwriter into a
 * temporary file in the target's folder and renamed over the target only after it has been closed
 * without an error, so a failed write leaves an earlier file in place. The cells cut to fit are
 * collected while writing and returned by name.
 */
#include "app/content/RegisterFile.h"

#include "app/content/Texts.h"
#include "platform/DefaultPermissions.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace landex::app::content {

namespace {

// Columns wider than this many characters wrap their longer texts.
constexpr size_t WidestColumn = 60;
// The longest text a spreadsheet cell holds; the library refuses a longer one and leaves the cell empty.
constexpr size_t LongestCellText = 32767;
// Ends a text cut to fit a cell, so that nobody takes it for the whole.
constexpr char CutMark[] = "\u2026";

// The semicolon counts because AppendLine separates fields with it; a comma does not, so 12,5
// stays bare.
bool NeedsQuotes(const std::string& text)
{
    return text.find_first_of(";\"\r\n") != std::string::npos;
}

// A spreadsheet may evaluate a field that begins with one of these; the apostrophe CsvField puts
// in front keeps it as text.
bool LooksLikeFormula(const std::string& text)
{
    return !text.empty() && std::strchr("=+-@", text[0]) != nullptr;
}

// Numbers and dates return early, so a negative number gets no apostrophe: -3.5 becomes -3,5. A
// date's text must be laid out as YYYY-MM-DD, since its parts are taken by position.
std::string CsvField(const Cell& cell)
{
    std::string text = cell.text;
    if (cell.type == CellType::Number) {
        std::replace(text.begin(), text.end(), '.', ',');
        return text;
    }
    if (cell.type == CellType::Date)
        return text.substr(8, 2) + "." + text.substr(5, 2) + "." + text.substr(0, 4);
    // Goes in before the quoting, so the apostrophe ends up inside the quotes: =A;B becomes
    // "'=A;B".
    if (LooksLikeFormula(text))
        text.insert(0, "'");
    if (!NeedsQuotes(text))
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

void AppendLine(std::string& out, const Row& row)
{
    for (size_t i = 0; i < row.size(); ++i) {
        if (i > 0)
            out += ';';
        out += CsvField(row[i]);
    }
    out += "\r\n";
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): the four bytes of "яж" give
// 2.
size_t Characters(const std::string& text)
{
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first count characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t count)
{
    // Stops at the first byte of the character after the last one wanted, so none is split: "яж!"
    // with count 2 breaks at byte 4. A shorter text comes back whole.
    size_t at = 0;
    for (size_t seen = 0; at < text.size(); ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && seen++ == count)
            break;
    return text.substr(0, at);
}

// "A1", "AB12": a cell's name as a spreadsheet shows it, from zero-based row and column.
std::string CellName(size_t row, size_t column)
{
    // The letters have no zero digit, hence n - 1 in each step: column 27 starts at n = 28 and
    // gives B, then n = 1 gives A, so with row 11 the name is AB12.
    std::string letters;
    for (size_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters + std::to_string(row + 1);
}

[[noreturn]] void RaiseWriteFailed(const std::u16string& path, const std::string& reason)
{
    throw platform::Exception(RegisterWriteFailedText + (u"\"" + path + u"\": ") + platform::FromUtf8(reason));
}

// A hidden file beside path that nobody else has, for the workbook to be written into before it is renamed.
std::string TemporaryBeside(const std::u16string& path)
{
    const std::string target = platform::ToUtf8(path);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // Without a slash, npos + 1 wraps to 0 and the whole target is the file name.
    std::string name = folder + "." + target.substr(slash + 1) + ".XXXXXX";
    // Creates the file and replaces the X's in name, which reserves it; the library later opens it
    // by that name.
    const int fd = mkstemp(name.data());
    if (fd < 0)
        RaiseWriteFailed(path, std::strerror(errno));
    // The register gets the permissions of any new file of the user's, not mkstemp's owner-only ones.
    platform::GiveDefaultPermissions(fd);
    close(fd);
    return name;
}

// Owns the library's workbook, which in turn owns the sheet and the formats, so those pointers are
// dead after Close. Call Write, then Close.
class Workbook
{
public:
    explicit Workbook(const std::string& file) : book_(workbook_new(file.c_str()))
    {
        if (book_ == nullptr)
            throw std::bad_alloc();
        sheet_ = workbook_add_worksheet(book_, "Реестр");
        header_ = workbook_add_format(book_);
        format_set_bold(header_);
        format_set_text_wrap(header_);
        format_set_align(header_, LXW_ALIGN_VERTICAL_TOP);
        wrap_ = workbook_add_format(book_);
        format_set_text_wrap(wrap_);
        format_set_align(wrap_, LXW_ALIGN_VERTICAL_TOP);
        date_ = workbook_add_format(book_);
        format_set_num_format(date_, "dd.mm.yyyy");
        format_set_align(date_, LXW_ALIGN_VERTICAL_TOP);
        text_ = workbook_add_format(book_);
        format_set_align(text_, LXW_ALIGN_VERTICAL_TOP);
    }
    ~Workbook()
    {
        // Still set only when an exception skipped Close.
        if (book_ != nullptr)
            workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Returns the names of the cells whose texts were cut to fit.
    std::vector<std::string> Write(const std::vector<std::string>& header, const std::vector<Row>& rows)
    {
        // Columns start at 8 characters and grow with their texts, not with the titles, whose
        // format wraps. A longest text of 75 is held to 60 and gives a width of 62.
        widths_.assign(header.size(), 8);
        for (size_t c = 0; c < header.size(); ++c)
            worksheet_write_string(sheet_, 0, static_cast<lxw_col_t>(c), header[c].c_str(), header_);
        // Sheet row 0 holds the titles, so rows[r] lands in row r + 1. Cells beyond the header are
        // skipped, which keeps the index into widths_ in range.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size() && c < header.size(); ++c)
                WriteCell(static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), rows[r][c]);
        for (size_t c = 0; c < header.size(); ++c)
            worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 static_cast<double>(std::min(widths_[c], WidestColumn) + 2), nullptr);
        worksheet_freeze_panes(sheet_, 1, 0);
        worksheet_autofilter(sheet_, 0, 0, static_cast<lxw_row_t>(rows.size()),
                             static_cast<lxw_col_t>(header.size() - 1));
        return std::move(cut_);
    }

    // Returns what the library says when the file cannot be written.
    lxw_error Close()
    {
        const lxw_error error = workbook_close(book_);
        // workbook_close frees the workbook even when it fails; clearing the pointer keeps the
        // destructor from closing it again.
        book_ = nullptr;
        return error;
    }

private:
    void WriteCell(lxw_row_t row, lxw_col_t column, const Cell& cell)
    {
        // Without this an empty number would be written as 0.
        if (cell.text.empty())
            return;
        widths_[column] = std::max(widths_[column], Characters(cell.text));
        if (cell.type == CellType::Number) {
            worksheet_write_number(sheet_, row, column, std::strtod(cell.text.c_str(), nullptr), text_);
        } else if (cell.type == CellType::Date) {
            lxw_datetime date = {std::atoi(cell.text.substr(0, 4).c_str()),
                                 std::atoi(cell.text.substr(5, 2).c_str()),
                                 std::atoi(cell.text.substr(8, 2).c_str()),
                                 0,
                                 0,
                                 0};
            worksheet_write_datetime(sheet_, row, column, &date, date_);
        } else if (Characters(cell.text) > LongestCellText) {
            // One character is given up for the mark: 32766 + 1 is exactly the limit.
            const std::string cut = FirstCharacters(cell.text, LongestCellText - 1) + CutMark;
            worksheet_write_string(sheet_, row, column, cut.c_str(), wrap_);
            // The row already counts the titles, so the first cell under them is named A2.
            cut_.push_back(CellName(row, column));
        } else {
            worksheet_write_string(sheet_, row, column, cell.text.c_str(),
                                   Characters(cell.text) > WidestColumn ? wrap_ : text_);
        }
    }

    lxw_workbook* book_;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* header_ = nullptr;
    lxw_format* wrap_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* text_ = nullptr;
    std::vector<size_t> widths_;
    std::vector<std::string> cut_;
};

} // namespace

std::string CsvText(const std::vector<std::string>& header, const std::vector<Row>& rows)
{
    // The UTF-8 byte order mark, by which a spreadsheet recognises the encoding and shows Cyrillic
    // correctly.
    std::string out = "\xEF\xBB\xBF";
    Row titles;
    for (const auto& title : header)
        titles.push_back({title});
    AppendLine(out, titles);
    for (const auto& row : rows)
        AppendLine(out, row);
    return out;
}

std::vector<std::string> WriteXlsx(const std::u16string& path, const std::vector<std::string>& header,
                                   const std::vector<Row>& rows)
{
    const std::string temporary = TemporaryBeside(path);
    lxw_error error = LXW_NO_ERROR;
    std::vector<std::string> cut;
    {
        Workbook book(temporary);
        cut = book.Write(header, rows);
        error = book.Close();
    }
    if (error != LXW_NO_ERROR) {
        std::remove(temporary.c_str());
        RaiseWriteFailed(path, lxw_strerror(error));
    }
    // Both names lie in one folder, so the rename replaces the target in a single step.
    if (std::rename(temporary.c_str(), platform::ToUtf8(path).c_str()) != 0) {
        // Kept first, because std::remove may change errno.
        const int code = errno;
        std::remove(temporary.c_str());
        RaiseWriteFailed(path, std::strerror(code));
    }
    return cut;
}

} // namespace landex::app::content
