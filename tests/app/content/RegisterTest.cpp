// Registers of the samples read back: CSV by an RFC 4180 reader, XLSX by the sheet's own XML; rows per object and
// per right, private persons left unnamed, documents without objects, cancelling and a file that cannot be made.
#include "app/content/Register.h"
#include "TestSupport.h"
#include "app/content/ContentReader.h"
#include "app/content/RegisterFile.h"
#include "app/content/Texts.h"
#include "app/signature/TrustStore.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace landex::app::content;
using platform::ToUtf8;

const fs::path Samples = fs::path(LANDEX_TEST_DATA_DIR) / "samples";
const fs::path Stylesheet = fs::path(LANDEX_SOURCE_DIR) / "data/content/Content.xsl";

using Table = std::vector<std::vector<std::string>>;

// RFC 4180 with ';': quoted fields may hold separators, doubled quotes and line breaks; lines end in CRLF.
Table ReadCsv(const std::string& text)
{
    // Starts with one empty row so that back() is valid from the first field on.
    Table table(1);
    std::string field;
    // While quoted is set, separators and line breaks are ordinary characters. wasQuoted remembers
    // that the current field has already had its quotes, so a later quote in it is not taken as
    // opening them again; it is reset at each field's end.
    bool quoted = false, wasQuoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote must be looked for before the single one, or its first half would
            // end the field. The text "a ""b""" with its outer quotes reads as a "b", and the
            // extra step of i skips the second half of each pair.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == ';') {
            table.back().push_back(std::move(field));
            // A moved-from string has an unspecified value, so it is cleared before the next field
            // is gathered.
            field.clear();
            // Only the pair CR LF ends a row; either character alone outside quotes becomes part
            // of the field. The last field of a row is stored here, so the final row needs its
            // line end too.
            wasQuoted = false;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            table.back().push_back(std::move(field));
            field.clear();
            wasQuoted = false;
            table.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "an open quote at the end";
    // The last line end opened a row that received no field, so it is dropped and the table's size
    // equals the number of lines.
    if (table.back().empty())
        table.pop_back();
    return table;
}

// Gathers the sample files straight from the directory, so an added .xml file joins these tests by
// itself. The list is sorted because a directory is iterated in no specified order.
std::vector<std::u16string> SampleDocuments()
{
    std::vector<std::u16string> documents;
    for (const auto& entry : fs::directory_iterator(Samples))
        if (entry.path().extension() == ".xml")
            documents.push_back(entry.path().u16string());
    std::sort(documents.begin(), documents.end());
    return documents;
}

// The helpers the register tests share. Googletest builds the fixture anew for each test, so no
// test sees the files another has left in scratch.
class Register : public testing::Test
{
protected:
    RegisterResult Make(const std::vector<std::u16string>& documents, const fs::path& file,
                        const RegisterOptions& options, const RegisterCallbacks& callbacks = {})
    {
        return MakeRegister(documents, file.u16string(), options, Stylesheet.u16string(), trust, callbacks);
    }
    Table Csv(const std::vector<std::u16string>& documents, TableOptions table = {})
    {
        const fs::path file = scratch / "register.csv";
        Make(documents, file, {RegisterFormat::Csv, table});
        const std::string text = testsupport::ReadText(file);
        // The three bytes are the UTF-8 byte-order mark. They are cut off before parsing, or they
        // would become part of the first column's title.
        EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF")) << "a byte-order mark first";
        return ReadCsv(text.substr(3));
    }
    // The rows of a sample's object, by its number in the first column.
    static std::vector<std::vector<std::string>> RowsOf(const Table& table, const std::string& number)
    {
        std::vector<std::vector<std::string>> rows;
        std::copy_if(table.begin(), table.end(), std::back_inserter(rows),
                     [&](const auto& row) { return !row.empty() && row[0] == number; });
        return rows;
    }
    // Finds a column's index by its title, so the tests survive a change in the order of columns.
    // The titles are compared through a string view because comparing the pointers would compare
    // addresses. The title must match exactly: an unknown one gives the number of columns, which
    // is past the end of a row.
    static size_t Column(const char16_t* title)
    {
        const auto* at = std::find_if(std::begin(RegisterColumnTexts), std::end(RegisterColumnTexts),
                                      [&](const char16_t* text) { return std::u16string_view(text) == title; });
        return static_cast<size_t>(at - std::begin(RegisterColumnTexts));
    }

    testsupport::ScratchDir scratch;
    landex::signature::TrustStore trust;
};

TEST_F(Register, CsvOfTheSamplesHasTheHeaderAndARowPerObject)
{
    const auto documents = SampleDocuments();
    const Table table = Csv(documents);
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table[0], RegisterHeader());
    // The expected size is worked out by reading the documents again. A document without objects
    // still counts as one row, hence the maximum with 1, and the header adds one more.
    size_t objects = 0;
    for (const auto& document : documents)
        objects +=
            std::max<size_t>(1, ReadContent(document, Stylesheet.u16string(), {.contours = false}).objects.size());
    EXPECT_EQ(table.size(), objects + 1);
    for (const auto& row : table)
        EXPECT_EQ(row.size(), std::size(RegisterColumnTexts)) << row[0];

    const auto parcel = RowsOf(table, "36:00:0000000:268");
    // This parcel has 46 rights and still takes a single row, because by default rows go by object
    // and the rights share their cells.
    ASSERT_EQ(parcel.size(), 1u);
    const auto& row = parcel[0];
    EXPECT_EQ(row[Column(u"Вид объекта")], "Земельный участок");
    EXPECT_EQ(row[Column(u"Площадь")], "4001577");
    EXPECT_EQ(row[Column(u"Единица измерения")], "кв. м");
    // The same value that the content tests read as 23889414.69; the register writes it with a
    // decimal comma.
    EXPECT_EQ(row[Column(u"Кадастровая стоимость")], "23889414,69");
    EXPECT_EQ(row[Column(u"Категория земель")], "Земли сельскохозяйственного назначения");
    EXPECT_EQ(row[Column(u"Вид права")], "Долевая собственность");
    // Holders are joined by "; ", each followed by a dash and their share.
    EXPECT_TRUE(row[Column(u"Правообладатели")].starts_with("Мальева Галина ОТЧЕСТВО — 30/827; МАНЖУРИН ИГОРЬ"))
        << row[Column(u"Правообладатели")];
    EXPECT_NE(row[Column(u"Правообладатели")].find("Общество с ограниченной ответственностью \"Елань-Агро\""),
              std::string::npos);
    // The reader gives the document's date as 2017-06-19, and the register turns it into day,
    // month and year.
    EXPECT_EQ(row[Column(u"Дата документа")], "19.06.2017");
    EXPECT_EQ(row[Column(u"Вид документа")], "Кадастровый паспорт");
    EXPECT_EQ(row[Column(u"Номер документа")], "99/2017/20806089");
    // The samples lie outside a base: no stored archive holds a signature for them.
    EXPECT_TRUE(row[Column(u"Подпись")].starts_with("подпись не прочитана")) << row[Column(u"Подпись")];
    EXPECT_TRUE(row[Column(u"Ограничения и обременения")].starts_with(
        "Аренда (№ 36:00:0000000:268-36/011/2017-2 от 06.04.2017, с 06.04.2017 по 06.04.2032, в пользу Общество"))
        << row[Column(u"Ограничения и обременения")];
    EXPECT_EQ(row[Column(u"Объекты в составе")], "36:08:0000000:813");
    EXPECT_EQ(row[Column(u"Примечание")], "");

    const auto building = RowsOf(table, "40:27:000000:171");
    ASSERT_EQ(building.size(), 1u);
    // Taken from the building's parent: the number of the parcel it stands on.
    EXPECT_EQ(building[0][Column(u"Земельный участок")], "40:27:040101:296");
    EXPECT_EQ(building[0][Column(u"Дата регистрации права")], "15.12.2005");
    EXPECT_EQ(building[0][Column(u"Номер регистрации права")], "40-40-27/031/2005-367");

    // A plan's block is a row of its own; its objects are the plan's other rows, not a list in a cell.
    const auto block = RowsOf(table, "47:20:0835002");
    ASSERT_EQ(block.size(), 1u);
    EXPECT_EQ(block[0][Column(u"Вид объекта")], "Кадастровый квартал");
    EXPECT_EQ(block[0][Column(u"Площадь")], "2440,65");
    EXPECT_EQ(block[0][Column(u"Единица измерения")], "га");
    EXPECT_EQ(block[0][Column(u"Объекты в составе")], "");
}

TEST_F(Register, RowsPerRightAndWithoutPrivatePersonsNames)
{
    const std::vector<std::u16string> documents = {(Samples / "kpzu_v06_Kit-Angelov-kpzu06.xml").u16string(),
                                                   (Samples / "kvzu_v07_MikePodshivalov-zu.xml").u16string()};
    // One row for each right, with the names of private persons withheld. The second document has
    // no rights and checks that its object does not vanish from such a table.
    const Table table = Csv(documents, {.per = RowsPer::Right, .noPersons = true});
    const auto shares = RowsOf(table, "36:00:0000000:268");
    // One row for each of the parcel's 46 rights, against the single row of the test above.
    ASSERT_EQ(shares.size(), 46u);
    // The name gives way to a general phrase, but the share stays, so the rows still tell how the
    // ownership is divided.
    EXPECT_EQ(shares[0][Column(u"Правообладатели")], "физическое лицо — 30/827");
    EXPECT_EQ(shares[0][Column(u"Номер регистрации права")], "36-36/011-36/011/025/2015-529/6");
    EXPECT_EQ(shares[0][Column(u"Дата регистрации права")], "07.08.2015");
    const auto organisation = std::count_if(shares.begin(), shares.end(), [&](const auto& row) {
        return row[Column(u"Правообладатели")].starts_with(
            "Общество с ограниченной ответственностью \"Елань-Агро\" — ");
    });
    // Organisations keep their names: of the 46 holders one is an organisation, and it must show
    // up exactly once.
    EXPECT_EQ(organisation, 1);
    for (const auto& row : shares)
        EXPECT_EQ(row[Column(u"Правообладатели")].find("ОТЧЕСТВО"), std::string::npos);
    // An object without rights still has its row.
    EXPECT_EQ(RowsOf(table, "77:01:0004044:3224").size(), 1u);
}

// Separators, quotes and line breaks inside a field are quoted as RFC 4180 asks; a text that a spreadsheet would
// take for a formula is written as text.
TEST(RegisterCsv, QuotesWhatNeedsQuotes)
{
    // Cells without a type are text. The number and the date go in as the reader gives them,
    // "22.8" and "2017-06-19", and it is their type that makes the writer turn them into "22,8"
    // and "19.06.2017".
    const std::vector<Row> rows = {
        {{"ул. Мира; д. 1"},
         {"ООО \"Ромашка\""},
         {"строка\r\nвторая"},
         {"=1+2"},
         {"22.8", CellType::Number},
         {"2017-06-19", CellType::Date},
         {"простой"}},
    };
    const std::string text = CsvText({"a", "b", "c", "d", "e", "f", "g"}, rows);
    // Looks at the raw text first, since parsing would hide which fields were quoted: those with a
    // semicolon, a quote or a line break are, while the formula gets an apostrophe instead.
    EXPECT_NE(
        text.find("\"ул. Мира; д. 1\";\"ООО \"\"Ромашка\"\"\";\"строка\r\nвторая\";'=1+2;22,8;19.06.2017;простой\r\n"),
        std::string::npos)
        << text;
    const Table table = ReadCsv(text.substr(3));
    // One header and one row, although a field contains CR LF: the quoted line break must not
    // split the row.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1], (std::vector<std::string>{"ул. Мира; д. 1", "ООО \"Ромашка\"", "строка\r\nвторая", "'=1+2",
                                                  "22,8", "19.06.2017", "простой"}));
}

// One member of a ZIP file as text.
std::string ZipMember(const fs::path& archive, const char* name)
{
    // Gives an empty string when the archive or the member cannot be opened, so a caller has to
    // check that it got something.
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr)
        return {};
    std::string text;
    if (zip_file_t* file = zip_fopen(zip, name, 0)) {
        char buffer[65536];
        zip_int64_t n = 0;
        // zip_fread returns 0 at the end and a negative number on an error, and either ends the
        // loop.
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(n));
        zip_fclose(file);
    }
    zip_close(zip);
    return text;
}

// The values of an XPath over a document that binds the sheet's namespace to s.
std::vector<std::string> Values(const std::string& xml, const char* path)
{
    // Gives an empty list when the XML cannot be parsed or nothing matches, so callers compare
    // with an expected list or its size.
    std::vector<std::string> values;
    xmlDoc* doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "sheet.xml", nullptr, XML_PARSE_NONET);
    if (doc == nullptr)
        return values;
    xmlXPathContext* context = xmlXPathNewContext(doc);
    // XPath 1.0 has no default namespace, so a plain element name would match nothing in these
    // documents; each path has to use the prefix s.
    xmlXPathRegisterNs(context, reinterpret_cast<const xmlChar*>("s"),
                       reinterpret_cast<const xmlChar*>("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    xmlXPathObject* found = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path), context);
    if (found != nullptr && found->nodesetval != nullptr)
        for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
            // Works for attributes as well as elements, which is why paths may end in "@ref" or
            // the like. The returned text is a copy that has to be released with xmlFree.
            xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
            values.emplace_back(reinterpret_cast<const char*>(text));
            xmlFree(text);
        }
    // The found nodes belong to the document, so the result is freed before the document is.
    xmlXPathFreeObject(found);
    xmlXPathFreeContext(context);
    xmlFreeDoc(doc);
    return values;
}

TEST_F(Register, XlsxHasAFrozenFilteredHeaderNumbersAndDates)
{
    const fs::path file = scratch / "register.xlsx";
    const auto result = Make(SampleDocuments(), file, {RegisterFormat::Xlsx, {}});
    EXPECT_EQ(result.documents, SampleDocuments().size());
    const std::string sheet = ZipMember(file, "xl/worksheets/sheet1.xml");
    const std::string strings = ZipMember(file, "xl/sharedStrings.xml");
    // Stops here if the archive or the sheet could not be read, as everything below would then
    // fail for that one reason.
    ASSERT_FALSE(sheet.empty());
    // The header: the first row's shared strings, in the columns' order.
    const auto shared = Values(strings, "/s:sst/s:si/s:t");
    const auto header = Values(sheet, "/s:worksheet/s:sheetData/s:row[1]/s:c/s:v");
    ASSERT_EQ(header.size(), std::size(RegisterColumnTexts));
    // A text cell holds the index of its string in the shared table, not the text itself. The
    // index is looked up with at(), which throws if it lies outside the table.
    for (size_t i = 0; i < header.size(); ++i)
        EXPECT_EQ(shared.at(std::stoul(header[i])), ToUtf8(RegisterColumnTexts[i]));
    // A split after one row together with the frozen state keeps the header in view while the rows
    // scroll.
    EXPECT_EQ(Values(sheet, "/s:worksheet/s:sheetViews/s:sheetView/s:pane/@ySplit"), std::vector<std::string>{"1"});
    EXPECT_EQ(Values(sheet, "/s:worksheet/s:sheetViews/s:sheetView/s:pane/@state"), std::vector<std::string>{"frozen"});
    ASSERT_EQ(Values(sheet, "/s:worksheet/s:autoFilter/@ref").size(), 1u);
    EXPECT_EQ(Values(sheet, "/s:worksheet/s:cols/s:col").size(), std::size(RegisterColumnTexts));
    // The parcel's row: its number a shared string, its area a number, its document's date a date's serial.
    const auto at = std::find(shared.begin(), shared.end(), "36:00:0000000:268");
    ASSERT_NE(at, shared.end());
    const std::string index = std::to_string(at - shared.begin());
    // Selects the row whose first cell is a shared string with the parcel's index. The type is
    // tested as well, because a plain number could have the same value.
    const std::string row = "/s:worksheet/s:sheetData/s:row[s:c[1][@t='s']/s:v = '" + index + "']";
    // A cell's reference joins column and row, as in "G17". Removing the digits leaves the
    // column's letters, so the cell is found without knowing its row.
    const auto cell = [&](const char* column) {
        return row + "/s:c[translate(@r, '0123456789', '') = '" + column + "']";
    };
    EXPECT_EQ(Values(sheet, (cell("G") + "/s:v").c_str()), std::vector<std::string>{"4001577"});
    // A cell without a type attribute is a number, so the area can be summed and sorted; text
    // would have a type of "s".
    EXPECT_EQ(Values(sheet, (cell("G") + "/@t").c_str()), std::vector<std::string>{});
    // 19.06.2017 is day 42905 of the spreadsheet's calendar, shown in a date format.
    EXPECT_EQ(Values(sheet, (cell("U") + "/s:v").c_str()), std::vector<std::string>{"42905"});
    // The style is an index from 0 into the list of cell formats, while XPath counts positions
    // from 1, hence the 1 added below. The entry found there gives the id of the number format,
    // which leads to the format's code.
    const auto dateStyle = Values(sheet, (cell("U") + "/@s").c_str());
    ASSERT_EQ(dateStyle.size(), 1u);
    const std::string styles = ZipMember(file, "xl/styles.xml");
    const auto formatId =
        Values(styles,
               ("/s:styleSheet/s:cellXfs/s:xf[" + std::to_string(std::stoi(dateStyle[0]) + 1) + "]/@numFmtId").c_str());
    ASSERT_EQ(formatId.size(), 1u);
    EXPECT_EQ(Values(styles, ("/s:styleSheet/s:numFmts/s:numFmt[@numFmtId='" + formatId[0] + "']/@formatCode").c_str()),
              std::vector<std::string>{"dd.mm.yyyy"});
}

// Nothing is left out: a document of no known family, and one that cannot be read, have their rows with the reason.
TEST_F(Register, DocumentsWithoutObjectsHaveARowWithTheReason)
{
    // Two ways of yielding no object: this file is well-formed with a root of no known family, and
    // the next one has an element that is never closed.
    testsupport::WriteText(scratch / "other.xml", "<kv-bound/>");
    testsupport::WriteText(scratch / "broken.xml", "<KVZU>");
    const std::vector<std::u16string> documents = {(scratch / "other.xml").u16string(),
                                                   (scratch / "broken.xml").u16string()};
    const fs::path file = scratch / "register.csv";
    testing::internal::CaptureStderr();
    // Empty options are enough here: the file is read back as CSV below, which is thus the default
    // format.
    const auto result = Make(documents, file, {});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.documents, 2u);
    EXPECT_EQ(result.rows, 2u);
    // Only the broken file counts as unreadable. The one of unknown family was read, although it
    // gave no object.
    EXPECT_EQ(result.unreadable, 1u);
    const Table table = ReadCsv(testsupport::ReadText(file).substr(3));
    // The header and one row for each document, in the order in which the documents were passed.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1][Column(u"Путь к документу")], (scratch / "other.xml").string());
    EXPECT_EQ(table[1][Column(u"Примечание")], ToUtf8(ContentUnknownKindText) + "kv-bound");
    EXPECT_EQ(table[1][0], "");
    EXPECT_TRUE(table[2][Column(u"Примечание")].starts_with(ToUtf8(ContentUnreadableText)))
        << table[2][Column(u"Примечание")];
    EXPECT_EQ(ToUtf8(RegisterSummary(result, file.u16string())),
              "Реестр записан: " + file.string() + ", документов: 2, строк: 2. Не прочитано документов: 1.");
}

// A cell holds 32,767 characters: a longer text keeps its first 32,766 and an ellipsis, and its cell is named;
// a text of exactly the limit is whole. Read back by a spreadsheet library, so the cells are what a user opens.
TEST(RegisterXlsx, CutsTextsLongerThanACellHoldsAndNamesTheirCells)
{
    testsupport::ScratchDir scratch;
    // Repeats a piece of text and not a char, because "я" takes two bytes in UTF-8.
    const auto repeat = [](const std::string& piece, size_t times) {
        std::string text;
        for (size_t i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    // The limit goes by characters and not bytes: 40,000 letters of two bytes make 80,000 bytes,
    // and the third text must still keep 32,766 of them.
    const std::vector<Row> rows = {
        {{"whole"}, {repeat("a", 32767)}},
        {{"cut"}, {repeat("a", 32768)}},
        {{"wide"}, {repeat("я", 40000)}},
    };
    const fs::path file = scratch / "long.xlsx";
    // The header is row 1, so the text that fits is in B2 and goes unnamed, and the two cut ones
    // are in B3 and B4.
    EXPECT_EQ(WriteXlsx(file.u16string(), {"name", "text"}, rows), (std::vector<std::string>{"B3", "B4"}));
    const fs::path out = scratch / "cells.txt";
    // The script skips the header and prints each row's label, the text's length, its first
    // character and its last two. It needs Python at this path with the openpyxl package; without
    // them the command returns a nonzero status and the assertion stops the test.
    const std::string command =
        "/usr/bin/python3 -c 'import openpyxl, sys\n"
        "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(min_row=2, values_only=True):\n"
        "    print(row[0], len(row[1]), row[1][:1], row[1][-2:])' '" +
        file.string() + "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // A cut text is 32,766 characters and the ellipsis, again 32,767 in all, so it fills the cell
    // exactly.
    EXPECT_EQ(testsupport::ReadText(out), "whole 32767 a aa\ncut 32767 a a…\nwide 32767 я я…\n");

    RegisterResult result;
    result.cutCells = {"B3", "B4"};
    EXPECT_EQ(ToUtf8(RegisterCutText(result)),
              "Тексты длиннее 32 767 знаков не помещаются в ячейку XLSX и обрезаны, конец отмечен «…» (в реестре CSV "
              "они полные). Обрезано ячеек: 2 — B3, B4.");
    // With 25 cells the message still gives the full count, but the list of names stops early and
    // ends in an ellipsis.
    result.cutCells.assign(25, "Q2");
    EXPECT_TRUE(ToUtf8(RegisterCutText(result))
                    .ends_with("ячеек: 25 — Q2, Q2, Q2, Q2, Q2, Q2, Q2, Q2, Q2, Q2, Q2, "
                               "Q2, Q2, Q2, Q2, Q2, Q2, Q2, Q2, Q2, …."));
    // With no cut cells there is no message at all.
    EXPECT_EQ(RegisterCutText({}), u"");
}

TEST_F(Register, CancelledRegisterWritesNothing)
{
    // The flag is handed over by address and read while the register is being made, so it has to
    // live until Make returns.
    std::atomic<bool> cancel = false;
    RegisterCallbacks callbacks;
    size_t seen = 0;
    // Progress is reported before each document with the number already done. The calls come with
    // 0, 1 and 2, and the last one sets the flag, so seen ends at 3 and no fourth call follows.
    callbacks.progress = [&](size_t done, size_t total, const std::u16string&) {
        EXPECT_EQ(done, seen++);
        EXPECT_EQ(total, SampleDocuments().size());
        if (done == 2)
            cancel = true;
    };
    callbacks.cancel = &cancel;
    const fs::path file = scratch / "register.xlsx";
    const auto result = Make(SampleDocuments(), file, {RegisterFormat::Xlsx, {}}, callbacks);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(seen, 3u);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(RegisterSummary(result, file.u16string()), RegisterCancelledText);
    // The scratch directory must be quite empty: neither the register nor a partly written
    // temporary file may stay behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 0);
}

TEST_F(Register, FileThatCannotBeWrittenIsNamedAndNothingIsLeft)
{
    // A regular file where the path below needs a directory. Creating anything under it fails
    // whatever rights the user running the tests has, which would not be so with a write-protected
    // directory.
    testsupport::WriteText(scratch / "file", "");
    const std::vector<std::u16string> documents = {(Samples / "kvzu_v07_MikePodshivalov-zu.xml").u16string()};
    for (const auto format : {RegisterFormat::Csv, RegisterFormat::Xlsx}) {
        const fs::path file = scratch / "file" / "register";
        try {
            Make(documents, file, {format, {}});
            ADD_FAILURE();
        } catch (const platform::Exception& error) {
            // Both formats must report the failure with the same beginning: the fixed text and the
            // path in quotes.
            EXPECT_TRUE(error.Message().starts_with(std::u16string(RegisterWriteFailedText) + u"\"" + file.u16string()))
                << error.what();
        }
    }
    // An empty list of documents is refused with an exception instead of giving a register with
    // just a header.
    EXPECT_THROW(Make({}, scratch / "none.csv", {}), platform::Exception);
    // The one entry left is the plain file made at the start of the test.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);
}

TEST(RegisterFormat, IsToldByTheExtension)
{
    EXPECT_EQ(RegisterFormatOf(u"/a/b.csv"), RegisterFormat::Csv);
    // The case of the extension does not matter, but the extension must be whole: "xls" is not
    // taken for "xlsx", and "csv" without a dot is a name and not an extension.
    EXPECT_EQ(RegisterFormatOf(u"b.XLSX"), RegisterFormat::Xlsx);
    EXPECT_EQ(RegisterFormatOf(u"b.xls"), std::nullopt);
    EXPECT_EQ(RegisterFormatOf(u"csv"), std::nullopt);
}

} // namespace
