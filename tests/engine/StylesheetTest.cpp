// The shipped stylesheet through the engine's transform: real registry documents, variants of them, other formats.
#include "LookAlikeDocuments.h"
#include "TestSupport.h"
#include "engine/Common.h"
#include "engine/MsXmlApi.h"
#include "engine/XmlClasses.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
using platform::ToUtf8;
namespace lookalike = testsupport::lookalike;
using testsupport::ReadText;
using testsupport::WriteText;

// Turns registry documents into document-info files with the shipped stylesheet and checks the
// fields, object lists and text that come out. The sources are sample files, altered copies of
// them and short XML texts kept in tables. MakeInfo runs the transform, repeats it with a
// stylesheet stripped of its unread declarations and expects the same text; ReadInfo loads the
// result through the engine for comparison. Four parameterised suites cover samples, variants,
// plans and made formats, and a last test searches the stylesheet's own text for names it declares
// unread.
const fs::path DataDir = fs::path(LANDEX_TEST_DATA_DIR);
const fs::path SamplesDir = DataDir / "samples";
// A KVOKS of the shape with the object as the root's Object child, made from the schema's structure.
const fs::path ObjectShapeFile = DataDir / "made/kvoks-3.0.1-object.xml";
const fs::path StylesheetFile = fs::path(LANDEX_PROGRAM_DIR) / "Landex.xsl";
const fs::path SchemaFile = fs::path(LANDEX_PROGRAM_DIR) / "Landex.xsd";

// One row of expected.tsv: what a sample must yield (kind NONE: no entry at all).
struct Expected
{
    // The tables below fill these by position, so the order of the fields matters. Dates are
    // written year-month-day, and rows for made documents leave file empty.
    std::string file, kind, name, date, organization, certDate, number, appointment, fio;
};

// Stands for a document that must give no entry. The tests look only at its kind and then expect a
// count of zero.
const Expected NoEntry{"", "NONE", "", "", "", "", "", "", ""};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Expected. Without it a failure would show the raw bytes of the row.
void PrintTo(const Expected& expected, std::ostream* out)
{
    *out << expected.file;
}

// Empty fields between tabs are kept, but getline gives nothing after a final tab: "a", tab, tab,
// "b", tab yields "a", "" and "b". ReadExpected makes up for the missing tail.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

std::vector<Expected> ReadExpected()
{
    std::istringstream in(ReadText(SamplesDir / "expected.tsv"));
    std::string line;
    std::getline(in, line);
    const auto header = SplitTabs(line);
    // Looks columns up by their header name, so the table may reorder them or hold extra ones. An
    // unknown name gives the header's size, and the at call on the fields then throws instead of
    // reading a wrong column.
    const auto column = [&](const std::string& name) {
        return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    std::vector<Expected> rows;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        auto fields = SplitTabs(line);
        // Rows whose last columns are empty come out of SplitTabs too short; padding them keeps
        // the lookups below in range.
        fields.resize(header.size());
        const auto at = [&](const char* name) { return fields.at(column(name)); };
        rows.push_back({at("file"), at("kind"), at("name"), at("date"), at("cert_organization"), at("cert_date"),
                        at("cert_number"), at("appointment"), at("fio")});
    }
    return rows;
}

// What a document-info file says, as UTF-8 so failures read plainly.
struct Info
{
    std::string version;
    // Sums all four collections, so a second entry of another kind shows up even though only one
    // entry's fields are kept.
    int entries = 0;
    // An empty kind means that no entry has been taken yet; TakeEntries relies on this.
    std::string kind, name, date, codeType, entryVersion;
    std::string organization, certDate, number, appointment, fio;
    // Name and code of each listed object, in the order of the file.
    std::vector<std::pair<std::string, std::string>> subItems;
};

// Adds the collection's size to the total, but copies details only from the first entry of the
// first collection that has one. With one KV and one KPT entry, entries ends at 2 and kind stays
// KV.
template <class TCollection> void TakeEntries(const TCollection& Docs, const char* Kind, Info& info)
{
    info.entries += Docs->Count();
    // The count is added before this return, so entries that are not copied are still counted.
    if (Docs->Count() == 0 || !info.kind.empty())
        return;
    const auto item = Docs->Get_Item(0);
    info.kind = Kind;
    info.name = ToUtf8(item->Get_Name());
    info.date = ToUtf8(item->Get_Date());
    info.codeType = ToUtf8(item->Get_CodeType());
    info.entryVersion = ToUtf8(item->Get_Version());
    const auto cert = item->Get_Certification_Doc();
    info.organization = ToUtf8(cert->Get_Organization());
    info.certDate = ToUtf8(cert->Get_Date());
    info.number = ToUtf8(cert->Get_Number());
    info.appointment = ToUtf8(cert->Get_Appointment());
    info.fio = ToUtf8(cert->Get_FIO());
    const auto subItems = item->Get_SubItems();
    for (int i = 0; i < subItems->Count(); ++i) {
        const auto subItem = subItems->Get_Item(i);
        info.subItems.emplace_back(ToUtf8(subItem->Get_Name()), ToUtf8(subItem->Get_Code()));
    }
}

Info ReadInfo(const fs::path& file)
{
    // The file is read back through the engine's own loader, so the test also shows that the
    // engine can open what the stylesheet wrote.
    const auto root = LoadLandex(file.u16string());
    Info info;
    info.version = ToUtf8(root->Get_Version());
    // The order of these calls decides whose fields are kept if several collections hold entries.
    TakeEntries(root->Get_KVdocs(), "KV", info);
    TakeEntries(root->Get_KPTdocs(), "KPT", info);
    TakeEntries(root->Get_KPdocs(), "KP", info);
    TakeEntries(root->Get_EGRPdocs(), "EGRP", info);
    return info;
}

// Every field of the entry the stylesheet wrote against what the document must yield.
void ExpectFields(const Info& info, const Expected& expected)
{
    EXPECT_EQ(info.kind, expected.kind);
    EXPECT_EQ(info.name, expected.name);
    EXPECT_EQ(info.date, expected.date);
    EXPECT_EQ(info.organization, expected.organization);
    EXPECT_EQ(info.certDate, expected.certDate);
    EXPECT_EQ(info.number, expected.number);
    EXPECT_EQ(info.appointment, expected.appointment);
    EXPECT_EQ(info.fio, expected.fio);
}

// Validation against the shipped schema; libxml2 prints the reasons.
bool ValidatesAgainstSchema(const fs::path& file)
{
    // The three owners are released in reverse order: the validator goes before the schema it was
    // made from, and the parser context goes last.
    const std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewParserCtxt(SchemaFile.c_str()), xmlSchemaFreeParserCtxt);
    const std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> schema(xmlSchemaParse(parser.get()), xmlSchemaFree);
    // A schema that cannot be parsed counts as a failed validation, and no validator is created
    // from a null schema.
    if (!schema)
        return false;
    const std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> validator(
        xmlSchemaNewValidCtxt(schema.get()), xmlSchemaFreeValidCtxt);
    // libxml2 returns 0 for a valid file, a positive code for an invalid one and a negative one
    // for an internal error, so only 0 may count as success.
    return xmlSchemaValidateFile(validator.get(), file.c_str(), 0) == 0;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text,
// such as a line feed becoming CRLF, is not replaced again. The searched text must not be empty,
// since an empty one is found at each position. Text without a match comes back unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The text with its XML declaration naming another encoding.
std::string Declared(const std::string& text, const std::string& encoding)
{
    // Ten is the length of the attribute name, the equals sign and the opening quote, so start is
    // the first character of the value. The text must carry the attribute in double quotes.
    const auto start = text.find("encoding=\"") + 10;
    return text.substr(0, start) + encoding + text.substr(text.find('"', start));
}

std::string ToWindows1251(const std::string& utf8)
{
    // iconv_open takes the target encoding first and the source second.
    const auto converter = iconv_open("WINDOWS-1251", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no windows-1251 converter");
    // Windows-1251 uses one byte for a character and UTF-8 at least one, so the input's size is
    // always room enough.
    std::string in = utf8, out(utf8.size(), '\0');
    char* from = in.data();
    char* to = out.data();
    size_t left = in.size(), room = out.size();
    const auto done = iconv(converter, &from, &left, &to, &room);
    // Closed before the result is examined, so the converter is released on the throwing path too.
    iconv_close(converter);
    if (done == static_cast<size_t>(-1))
        throw std::runtime_error("not representable in windows-1251");
    // room now holds the bytes left unused. Three Cyrillic letters take 6 bytes in UTF-8 and 3
    // here, so 3 are left and the text is cut to 3.
    out.resize(out.size() - room);
    return out;
}

std::string InWindows1251(const std::string& text)
{
    // The declaration is changed while the text is still UTF-8; the conversion then makes the
    // bytes agree with it.
    return ToWindows1251(Declared(text, "windows-1251"));
}

// UTF-16, little-endian, with its byte-order mark.
std::string InUtf16(const std::string& text)
{
    std::string out = "\xFF\xFE";
    // Works on UTF-16 units, so a character outside the basic plane is written as its two
    // surrogates. The low byte goes first: U+0417 becomes 17 04.
    for (const char16_t unit : FromUtf8(Declared(text, "UTF-16"))) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

// Every element without a prefix gets one; the default namespace becomes that prefix.
std::string PrefixedElements(const std::string& text, const std::string& prefix)
{
    std::string out;
    // Copies the text and puts the prefix in right after the opening bracket. With prefix p, a
    // start tag Parcel becomes p:Parcel and its end tag changes alike, while ns6:Date stays as it
    // is.
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] != '<')
            continue;
        size_t name = i + 1;
        // The slash of an end tag is copied here, and both positions move past it so that the
        // prefix lands between the slash and the name.
        if (name < text.size() && text[name] == '/')
            out += text[++i], ++name;
        // Leaves the XML declaration, comments and other markup alone, as no letter follows their
        // bracket.
        if (name >= text.size() || !std::isalpha(static_cast<unsigned char>(text[name])))
            continue;
        // Finds where the leading run of letters, digits and underscores stops. Only a colon there
        // matters, because it shows that the name already has a prefix.
        size_t end = name;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            ++end;
        if (end == text.size() || text[end] != ':')
            out += prefix + ":";
    }
    // The equals sign right after xmlns limits this to the default namespace; declarations that
    // already name a prefix do not match. Attributes keep their names, since a default namespace
    // never applies to them.
    return Replaced(out, " xmlns=\"", " xmlns:" + prefix + "=\"");
}

// The certification and name-part prefixes traded, so a prefix names the other namespace.
std::string SwappedPrefixes(const std::string& text)
{
    auto out = text;
    // Swaps through a temporary word, because replacing directly would merge the two prefixes.
    // ns6:Date becomes swapDate, ns7:Name becomes ns6:Name, and swapDate then becomes ns7:Date.
    // Uses and declarations need separate pairs, as the prefix is followed by a colon in one and
    // an equals sign in the other.
    for (const auto& [ns6, ns7] : {std::pair{"ns6:", "ns7:"}, std::pair{"xmlns:ns6=", "xmlns:ns7="}})
        out = Replaced(Replaced(Replaced(out, ns6, "swap"), ns7, ns6), "swap", ns7);
    return PrefixedElements(out, "ns5kpt");
}

std::string OnOneLine(const std::string& text)
{
    // CRLF goes first so that a line end becomes one space; the other way round would leave the
    // carriage returns in the text.
    return Replaced(Replaced(text, "\r\n", " "), "\n", " ");
}

// Where the block from..to stands: its first character and the one after its end.
std::pair<size_t, size_t> BlockOf(const std::string& text, const std::string& from, const std::string& to)
{
    // The end is the first closing text after the start, so the block must not hold a nested one
    // of the same name.
    const auto start = text.find(from);
    const auto end = text.find(to, start);
    // Throws when either end is absent; otherwise a changed sample would give a variant that no
    // longer differs from its source.
    if (start == std::string::npos || end == std::string::npos)
        throw std::runtime_error("fixture text not found: " + from);
    return {start, end + to.size()};
}

std::string Without(const std::string& text, const std::string& from, const std::string& to)
{
    const auto [start, end] = BlockOf(text, from, to);
    return text.substr(0, start) + text.substr(end);
}

std::string WithoutCertification(const std::string& text)
{
    return Without(text, "<CertificationDoc>", "</CertificationDoc>");
}

std::string WithoutCertificationAndUpload(const std::string& text)
{
    // Unlike Without, Replaced does not complain when nothing matches, so this attribute must stay
    // exactly as the sample spells it for the upload date to go.
    return Replaced(WithoutCertification(text), "Date_Upload=\"2021-04-01\"", "");
}

std::string WithCrlf(const std::string& text)
{
    // Line ends are first brought to a plain line feed, so an existing CRLF does not gain a second
    // carriage return.
    return Replaced(Replaced(text, "\r\n", "\n"), "\n", "\r\n");
}

// The block from..to moved to the front of the root element's children.
std::string MovedFirst(const std::string& text, const std::string& from, const std::string& to)
{
    const auto [start, end] = BlockOf(text, from, to);
    const auto block = text.substr(start, end - start);
    // Steps over the XML declaration, comments and a document type to reach the root element's own
    // bracket.
    auto root = text.find('<');
    while (text.compare(root, 2, "<?") == 0 || text.compare(root, 2, "<!") == 0)
        root = text.find('<', root + 1);
    // The position just after the root's start tag, which must have no closing bracket inside an
    // attribute value.
    const auto children = text.find('>', root) + 1;
    // The block lies behind this position, so taking it out does not shift the position, and the
    // same offset serves for the shortened text.
    return text.substr(0, children) + block + Without(text, from, to).substr(children);
}

std::string CertificationFirst(const std::string& text)
{
    return MovedFirst(text, "<CertificationDoc>", "</CertificationDoc>");
}

std::string RightsBlockFirst(const std::string& text)
{
    return MovedFirst(text, "<ReestrExtract>", "</ReestrExtract>");
}

// GoogleTest accepts only ASCII letters, digits and underscores in parameter names, so the hyphens
// and dots of file names become underscores. Names that differ only in such characters would
// collide, and duplicates are refused.
std::string TestName(const std::string& text)
{
    std::string name;
    for (const char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class Stylesheet : public testing::Test
{
protected:
    // The document-info file made by the engine from source; the tree without the subtrees the stylesheet
    // declares unread must give the same file as the whole tree.
    fs::path MakeInfo(const fs::path& source)
    {
        // Outputs are named after the source's stem, so two sources with the same stem in one test
        // would overwrite each other's files.
        const auto info = scratch / (source.stem().string() + ".inf");
        MakeInfoFile(source.u16string(), info.u16string(), StylesheetFile.u16string());
        const auto whole = scratch / (source.stem().string() + ".whole.inf");
        TransformXmlFile(source.u16string(), WholeTreeStylesheet().u16string(), whole.u16string());
        // This has to be an EXPECT: the method returns a value, and GoogleTest's ASSERT macros
        // work only in functions that return void.
        EXPECT_EQ(ReadText(whole), ReadText(info)) << source;
        return info;
    }

    // The shipped stylesheet without its declarations of unread subtrees.
    fs::path WholeTreeStylesheet()
    {
        const auto path = scratch / "whole-tree.xsl";
        // Made once for each scratch directory; a test that calls MakeInfo twice uses the same
        // file again.
        if (!fs::exists(path)) {
            const auto shipped = ReadText(StylesheetFile);
            const auto whole = std::regex_replace(shipped, std::regex("<landex:unread [^>]*/>"), "");
            // Makes sure that declarations were really removed. If their spelling changed and the
            // expression no longer matched, MakeInfo would compare the shipped stylesheet with
            // itself.
            EXPECT_NE(whole, shipped);
            WriteText(path, whole);
        }
        return path;
    }

    // The text must already be in the encoding it declares. The stem of the name also names the
    // output files.
    fs::path MakeInfoFromText(const std::string& name, const std::string& text)
    {
        const auto source = scratch / name;
        WriteText(source, text);
        return MakeInfo(source);
    }

    testsupport::ScratchDir scratch;
};

class StylesheetSample : public Stylesheet, public testing::WithParamInterface<Expected>
{
};

TEST_P(StylesheetSample, YieldsItsExpectedEntry)
{
    const auto& expected = GetParam();
    const auto file = MakeInfo(SamplesDir / expected.file);
    const auto info = ReadInfo(file);

    EXPECT_FALSE(info.version.empty());
    // Documents without an entry must still give a file with a version that passes the schema
    // check below.
    if (expected.kind == "NONE") {
        EXPECT_EQ(info.entries, 0);
    } else {
        // ReadInfo keeps the fields of one entry only, so the count is what reveals a surplus one.
        EXPECT_EQ(info.entries, 1);
        ExpectFields(info, expected);
        EXPECT_FALSE(info.subItems.empty());
    }
    EXPECT_TRUE(ValidatesAgainstSchema(file));
}

// The engine writes exactly what the XSLT processor of the command line produces.
TEST_P(StylesheetSample, MatchesTheCommandLineProcessor)
{
    // The shell returns a non-zero status when the program is not on the path, and the test is
    // then skipped instead of failed.
    if (std::system("command -v xsltproc >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xsltproc is not installed";
    const auto source = SamplesDir / GetParam().file;
    const auto reference = scratch / "xsltproc.inf";
    // Single quotes keep paths with spaces whole, so the paths themselves must not contain one.
    // The nonet option stops the processor from fetching anything over the network.
    const auto command =
        "xsltproc --nonet '" + StylesheetFile.string() + "' '" + source.string() + "' > '" + reference.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadText(MakeInfo(source)), ReadText(reference));
}

// Adding a row to the table adds a test without a change here. The names come from the file stems,
// which must therefore differ.
INSTANTIATE_TEST_SUITE_P(Samples, StylesheetSample, testing::ValuesIn(ReadExpected()),
                         [](const auto& test) { return TestName(fs::path(test.param.file).stem().string()); });

// The same document in another encoding, with other prefixes, on one line, or missing a block whose facts it
// also keeps elsewhere: the same document-info file.
struct Variant
{
    const char* name;
    const char* file;
    // A plain function pointer; lambdas without captures convert to it, which is how rows that
    // need a fixed prefix or replacement supply one.
    std::string (*make)(const std::string&);
};

void PrintTo(const Variant& variant, std::ostream* out)
{
    *out << variant.name;
}

class StylesheetVariant : public Stylesheet, public testing::WithParamInterface<Variant>
{
};

TEST_P(StylesheetVariant, YieldsTheSameFileAsTheOriginal)
{
    const auto& variant = GetParam();
    const auto source = DataDir / variant.file;
    // The expected text comes from transforming the unchanged document in the same run, so no
    // stored result has to be kept up to date.
    const auto original = ReadText(MakeInfo(source));
    // The fixed name is enough because each test has its own fixture object and scratch directory.
    const auto made = MakeInfoFromText("variant.xml", variant.make(ReadText(source)));
    EXPECT_EQ(ReadText(made), original);
    // Two outputs without any entry would also be equal, so the variant must be shown to have one.
    EXPECT_EQ(ReadInfo(made).entries, 1);
}

// Each maker must find what it alters in the file named beside it: the encoding makers need an XML
// declaration with an encoding, and the block makers throw when their block is absent. The names
// go to GoogleTest unchanged, so they must be unique and hold only letters, digits and
// underscores.
const Variant Variants[] = {
    {"PlanWithoutNamespaceInWindows1251", "samples/kpt_v08_mgis2-doc2394069.xml", InWindows1251},
    {"NamespacedExtractInWindows1251", "samples/kvzu_v07_gbezyuk-doc14347518.xml", InWindows1251},
    {"NamespacedPlanInUtf16", "samples/kpt_v09_mgis2-doc-test-kpt_v09.xml", InUtf16},
    {"PassportWithoutNamespaceInUtf16", "samples/kp_vidimus-v03_CodeInside-doc197264.xml", InUtf16},
    {"PlanWithSwappedPrefixes", "samples/kpt_v09_mgis2-doc-test-kpt_v09.xml", SwappedPrefixes},
    {"PassportWithPrefixedElements", "samples/kpoks_v04_MikePodshivalov-room.xml",
     [](const std::string& text) { return PrefixedElements(text, "p"); }},
    {"PlanWithBrokenLinesOnOneLine", "samples/kpt_v09_mgis2-doc-test-kpt_v09.xml", OnOneLine},
    {"ExtractWithCrlfOnOneLine", "samples/kvzu_v07_MikePodshivalov-zu.xml", OnOneLine},
    {"ExtractWithoutCertificationBlock", "samples/kvzu_v07_MikePodshivalov-zu.xml", WithoutCertification},
    {"ExtractWithoutCertificationOrUploadDate", "samples/kvzu_v07_MikePodshivalov-zu.xml",
     WithoutCertificationAndUpload},
    {"BuildingExtractWithCertificationFirst", "samples/kvoks_v03_MikePodshivalov-building.xml", CertificationFirst},
    {"ObjectShapeInWindows1251", "made/kvoks-3.0.1-object.xml", InWindows1251},
    {"ObjectShapeInUtf16", "made/kvoks-3.0.1-object.xml", InUtf16},
    {"ObjectShapeWithPrefixedElements", "made/kvoks-3.0.1-object.xml",
     [](const std::string& text) { return PrefixedElements(text, "k"); }},
    {"ObjectShapeOnOneLine", "made/kvoks-3.0.1-object.xml", OnOneLine},
    {"ObjectShapeWithCrlf", "made/kvoks-3.0.1-object.xml", WithCrlf},
    {"ObjectShapeWithTheRightsBlockFirst", "made/kvoks-3.0.1-object.xml", RightsBlockFirst},
    {"ObjectShapeWithoutUploadDate", "made/kvoks-3.0.1-object.xml",
     [](const std::string& text) { return Replaced(text, " Date_Upload=\"2021-11-29\"", ""); }},
};

INSTANTIATE_TEST_SUITE_P(Variants, StylesheetVariant, testing::ValuesIn(Variants),
                         [](const auto& test) { return std::string(test.param.name); });

// What a plan lists as its objects: every parcel and other object of its blocks, in document order.
struct PlanObjects
{
    const char* file;
    size_t count;
    // Only the two ends and the count are compared, so a changed order in the middle of the list
    // would not be noticed.
    std::pair<std::string, std::string> first, last;
};

void PrintTo(const PlanObjects& plan, std::ostream* out)
{
    *out << plan.file;
}

class StylesheetPlan : public Stylesheet, public testing::WithParamInterface<PlanObjects>
{
};

TEST_P(StylesheetPlan, ListsItsObjects)
{
    const auto& plan = GetParam();
    const auto info = ReadInfo(MakeInfo(SamplesDir / plan.file));
    // Stops the test on a wrong count, so that front and back are not called on an empty list.
    ASSERT_EQ(info.subItems.size(), plan.count);
    EXPECT_EQ(info.subItems.front(), plan.first);
    EXPECT_EQ(info.subItems.back(), plan.last);
}

// A plan may list objects numbered outside its first object's block: the second one starts in
// 01:05:3000010 and ends with the building 01:05:0000000:820.
const PlanObjects Plans[] = {
    {"kpt_v08_mgis2-doc2394069.xml", 122, {"72:17:0201001:1", "Parcel"}, {"72:17:0201001:1992", "Parcel"}},
    {"kpt_v09_mgis2-doc-test-kpt_v09.xml", 121, {"01:05:3000010:1", "Parcel"}, {"01:05:0000000:820", "Building"}},
    {"kpt_v10_gbezyuk-doc14350111.xml", 185, {"47:20:0835002:1", "Parcel"}, {"47:20:0000000:5639", "Uncompleted"}},
    {"kpt_ecpt-2022_Xml2Shape-11-19-0801017.xml", 9, {"11:19:0801017:1", "Parcel"}, {"11:19:0801017:7", "Parcel"}},
};

INSTANTIATE_TEST_SUITE_P(Plans, StylesheetPlan, testing::ValuesIn(Plans),
                         [](const auto& test) { return TestName(fs::path(test.param.file).stem().string()); });

// Formats with no real sample here, made from the structure their families share.
struct Made
{
    // Serves as the test's name and, with .xml added, as the source file's name, so it has to suit
    // both.
    const char* name;
    std::string text;
    // The kind decides how much is checked: for NONE only the absence of an entry, otherwise each
    // field.
    Expected expected;
    std::vector<std::pair<std::string, std::string>> subItems = {}; // unchecked when empty
};

void PrintTo(const Made& made, std::ostream* out)
{
    *out << made.name;
}

class StylesheetFormat : public Stylesheet, public testing::WithParamInterface<Made>
{
};

TEST_P(StylesheetFormat, YieldsItsEntry)
{
    const auto& made = GetParam();
    const auto& expected = made.expected;
    const auto file = MakeInfoFromText(std::string(made.name) + ".xml", made.text);
    const auto info = ReadInfo(file);
    EXPECT_FALSE(info.version.empty());
    EXPECT_EQ(info.entries, expected.kind == "NONE" ? 0 : 1);
    if (expected.kind != "NONE") {
        ExpectFields(info, expected);
    }
    // An empty list in the row means that the objects are not compared, not that there must be
    // none.
    if (!made.subItems.empty()) {
        EXPECT_EQ(info.subItems, made.subItems);
    }
    EXPECT_TRUE(ValidatesAgainstSchema(file));
}

const Made Formats[] = {
    {"ExtractAboutLandWithOfficial",
     R"(<?xml version="1.0" encoding="UTF-8"?>
<extract_about_property_land>
  <details_statement>
    <group_top_requisites>
      <organ_registr_rights>Филиал ППК "Роскадастр"
        по Воронежской области</organ_registr_rights>
      <date_formation>2023-05-04</date_formation>
      <registration_number>КУВИ-001/2023-1</registration_number>
    </group_top_requisites>
    <group_lower_requisites>
      <full_name_position>Государственный регистратор</full_name_position>
      <initials_surname>И. И. Иванов</initials_surname>
    </group_lower_requisites>
  </details_statement>
  <land_record>
    <record_info><registration_date>2015-01-01T00:00:00+03:00</registration_date></record_info>
    <object><common_data><cad_number>36:20:0000000:12</cad_number></common_data></object>
    <cad_links><common_land><common_land_cad_number><cad_number>36:20:0000000:1</cad_number>
    </common_land_cad_number></common_land></cad_links>
  </land_record>
</extract_about_property_land>)",
     {"", "KV", "36:20:0000000:12", "2023-05-04", "Филиал ППК \"Роскадастр\" по Воронежской области", "2023-05-04",
      "КУВИ-001/2023-1", "Государственный регистратор", "И. И. Иванов"}},
    {"BaseParametersOfBuildingWithTimeOfDay",
     R"(<extract_base_params_build><details_statement><group_top_requisites>
<organ_registr_rights>ППК "Роскадастр"</organ_registr_rights><date_formation>2023-05-04T10:20:30+03:00</date_formation>
<registration_number>КУВИ-001/2023-2</registration_number></group_top_requisites></details_statement>
<build_record><object><common_data><cad_number> 36:20:0000000:345 </cad_number></common_data></object></build_record>
</extract_base_params_build>)",
     {"", "KV", "36:20:0000000:345", "2023-05-04", "ППК \"Роскадастр\"", "2023-05-04", "КУВИ-001/2023-2", "", ""}},
    {"ExtractAboutZoneHasNoEntry",
     R"(<extract_about_zone><details_statement><group_top_requisites><date_formation>2023-01-01</date_formation>
</group_top_requisites></details_statement><zone_record><object><common_data><cad_number>36:20-6.1</cad_number>
</common_data></object></zone_record></extract_about_zone>)",
     NoEntry},
    {"ExtractAboutPropertyWithoutCadastralNumberHasNoEntry",
     R"(<extract_about_property_room><details_statement><group_top_requisites><date_formation>2023-01-01
</date_formation></group_top_requisites></details_statement><room_record><object><common_data><cad_number>б/н
</cad_number></common_data></object></room_record></extract_about_property_room>)",
     NoEntry},
    {"RightsRegisterExtract",
     R"(<Extract><eDocument Version="07"/><ReestrExtract><DeclarAttribute ExtractTypeCode="001" ExtractNumber="36/001/2015-1"
ExtractDate="20.03.2015" Registrator="Управление Росреестра"/><ExtractObjectRight><ExtractObject><ObjectRight><ObjectDesc>
<CadastralNumber>36:20:0000000:12</CadastralNumber></ObjectDesc></ObjectRight></ExtractObject></ExtractObjectRight>
</ReestrExtract></Extract>)",
     {"", "EGRP", "36:20:0000000:12", "2015-03-20", "Управление Росреестра", "2015-03-20", "36/001/2015-1", "", ""}},
    {"OlderParcelExtractSchema",
     R"(<KVZU xmlns="urn://x-artefacts-rosreestr-ru/outgoing/kvzu/6.0.9"
 xmlns:c="urn://x-artefacts-rosreestr-ru/commons/complex-types/certification-doc/1.0"
 xmlns:s="urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"><Parcels><Parcel CadastralNumber="36:20:0000000:12">
<CadastralBlock>36:20:0000000</CadastralBlock></Parcel></Parcels><CertificationDoc><c:Organization>Кадастровая палата
</c:Organization><c:Date>2014-02-03</c:Date><c:Number>36/14-1</c:Number><c:Official><c:Appointment>инженер</c:Appointment>
<s:FamilyName>Петрова</s:FamilyName><s:FirstName>Анна</s:FirstName></c:Official></CertificationDoc></KVZU>)",
     {"", "KV", "36:20:0000000:12", "2014-02-03", "Кадастровая палата", "2014-02-03", "36/14-1", "инженер",
      "Петрова Анна"}},
    {"PlanOfTwoBlocksIsNamedByTheFirst",
     R"(<Region_Cadastr Version="07"><Package><Cadastral_Blocks><Cadastral_Block CadastralNumber="36:20:0000001">
<Parcels><Parcel CadastralNumber="36:20:0000001:1"/></Parcels></Cadastral_Block><Cadastral_Block
 CadastralNumber="36:20:0000002"/></Cadastral_Blocks><Certification_Doc><Date>2012-01-02</Date></Certification_Doc>
</Package></Region_Cadastr>)",
     {"", "KPT", "36:20:0000001", "2012-01-02", "", "2012-01-02", "", "", ""}},
    {"UnknownDocumentHasNoEntry", R"(<Response><CadastralNumber>36:20:0000000:12</CadastralNumber></Response>)",
     NoEntry},

    // The shape with the object as the root's Object child: its number is its own CadastralNumber element, the
    // date, extract number and office those of the envelope and the rights block.
    {"ObjectShapeOfABuildingExtract",
     ReadText(ObjectShapeFile),
     {"", "KV", "36:20:0000000:345", "2021-11-29", "ФГИС ЕГРН", "2021-11-29", "99/2021/434436999", "", ""},
     {{"36:20:0000000:345", "Building"}}},
    {"ObjectShapeOfAPremisesPassportDatedByItsExtract",
     R"(<k:KPOKS xmlns:k="urn://x-artefacts-rosreestr-ru/outgoing/kpoks/4.0.1"><k:Object>
<k:CadastralNumber>36:20:0000000:345/1</k:CadastralNumber><k:ObjectType>002001003000</k:ObjectType></k:Object>
<k:eDocument CodeType="113"><k:Sender Name="ФГИС ЕГРН"/></k:eDocument><k:ReestrExtract><k:DeclarAttribute
 RequeryDate="01.12.2020" ExtractDate="05.12.2020" ExtractNumber="99/2020/7" Registrator="Управление"/></k:ReestrExtract>
</k:KPOKS>)",
     {"", "KP", "36:20:0000000:345/1", "2020-12-05", "Управление", "2020-12-05", "99/2020/7", "", ""},
     {{"36:20:0000000:345/1", "Flat"}}},
    {"ObjectShapeOfAParcelExtract",
     R"(<KVZU xmlns="urn://x-artefacts-rosreestr-ru/outgoing/kvzu/7.0.1"><Object><CadastralNumber>36:20:0000000:12
</CadastralNumber></Object><eDocument CodeType="111"><Sender Date_Upload="2022-02-03"/></eDocument><ReestrExtract>
<DeclarAttribute ExtractNumber="99/2022/5" ExtractDate="03.02.2022" Registrator="ФГИС ЕГРН"/></ReestrExtract></KVZU>)",
     {"", "KV", "36:20:0000000:12", "2022-02-03", "ФГИС ЕГРН", "2022-02-03", "99/2022/5", "", ""},
     {{"36:20:0000000:12", "Parcel"}}},
    {"ObjectShapeOfAParcelPassport",
     R"(<KPZU xmlns="urn://x-artefacts-rosreestr-ru/outgoing/kpzu/6.0.1"><ReestrExtract><DeclarAttribute
 ExtractNumber="99/2017/1" ExtractDate="19.06.2017" Registrator="ФГИС ЕГРН"/></ReestrExtract><Object>
<CadastralNumber>36:00:0000000:268</CadastralNumber></Object></KPZU>)",
     {"", "KP", "36:00:0000000:268", "2017-06-19", "ФГИС ЕГРН", "2017-06-19", "99/2017/1", "", ""}},
    {"ObjectShapeWithOnlyNumbersOfOtherObjectsHasNoEntry", lookalike::ObjectShapeWithOnlyOtherNumbers, NoEntry},

    // Look-alike fields of the register's extracts that are not the document's own.
    {"ExtractWithRequestDatesBesideItsFormationDate",
     lookalike::ExtractWithRequestDates,
     {"", "KV", "36:20:0000000:345", "2023-05-04", "", "2023-05-04", "КУВИ-001/2023-3", "", ""}},
    {"ExtractWithACadastralEngineerBesideTheOfficial",
     lookalike::ExtractWithEngineerAndOfficial,
     {"", "KV", "36:20:0000000:12", "2023-05-04", "", "2023-05-04", "", "Государственный регистратор", "И. И. Иванов"}},
    {"ExtractWithACadastralEngineerAndNoOfficial",
     lookalike::ExtractWithEngineerOnly,
     {"", "KV", "36:20:0000000:12", "2023-05-04", "", "2023-05-04", "", "", ""}},
    {"ExtractWithNumbersOfIncludedAndParentObjectsAroundItsOwn",
     lookalike::ExtractWithIncludedAndParentNumbers,
     {"", "KV", "36:20:0000000:12", "2023-05-04", "", "2023-05-04", "", "", ""},
     {{"36:20:0000000:12", "Parcel"}}},
    {"ExtractWithALinkFieldListingSeveralNumbers",
     lookalike::ExtractWithLinkListingNumbers,
     {"", "KV", "36:20:0000000:345", "2023-05-04", "", "2023-05-04", "", "", ""}},
    {"ExtractWhoseOwnNumberListsSeveralNumbersHasNoEntry", lookalike::ExtractWhoseOwnNumberIsAList, NoEntry},
    {"ExtractWithOnlyNumbersOfOtherObjectsHasNoEntry", lookalike::ExtractWithOnlyOtherNumbers, NoEntry},
};

INSTANTIATE_TEST_SUITE_P(Formats, StylesheetFormat, testing::ValuesIn(Formats),
                         [](const auto& test) { return std::string(test.param.name); });

// The names a stylesheet declares unread that its own paths, patterns or texts name all the same: leaving
// such a subtree out would lose what the stylesheet reads.
std::vector<std::string> UnreadYetNamed(const std::string& stylesheet)
{
    const std::regex declaration("<landex:unread element=\"([^\"]+)\"/>");
    std::vector<std::string> declared;
    // The matches refer to the characters of the stylesheet text, which must stay alive during the
    // loop; the captured name is copied into the list.
    for (auto it = std::sregex_iterator(stylesheet.begin(), stylesheet.end(), declaration);
         it != std::sregex_iterator(); ++it)
        declared.push_back((*it)[1]);
    // The declarations must go first, or each name would be found in its own declaration and
    // reported.
    std::string rest = std::regex_replace(stylesheet, declaration, "");
    // Names mentioned in comments do not count as reads. The lazy match ends at the first closing
    // mark, so code between two comments is kept, and the empty negated set also matches line
    // breaks.
    rest = std::regex_replace(rest, std::regex("<!--[^]*?-->"), "");
    std::vector<std::string> named;
    // A name counts only when no other name character touches it, so EntitySpatial is not found in
    // EntitySpatialData. The colon is not in the set, which lets a prefixed step such as
    // kpt10:EntitySpatial match.
    for (const auto& name : declared)
        if (std::regex_search(rest, std::regex("(^|[^A-Za-z0-9_.-])" + name + "($|[^A-Za-z0-9_.-])")))
            named.push_back(name);
    return named;
}

TEST(ShippedStylesheet, NamesNoElementItDeclaresUnread)
{
    const auto shipped = ReadText(StylesheetFile);
    // With no declaration of this form the check below would pass without having looked at
    // anything.
    ASSERT_NE(shipped.find("<landex:unread element="), std::string::npos);
    // Compares whole lists instead of testing for emptiness, so a failure prints the names
    // concerned.
    EXPECT_EQ(UnreadYetNamed(shipped), std::vector<std::string>{});
    // The check itself: a path or a name test that reaches a declared element is caught.
    const std::string careless = R"x(<landex:unread element="EntitySpatial"/><landex:unread element="Spatial"/>
        <xsl:value-of select="count(kpt10:Parcel/kpt10:EntitySpatial)"/><xsl:if test="local-name() = 'Spatial'"/>
        <!-- EntitySpatialData and SpatialElement are other names -->)x";
    // EntitySpatial is caught in the prefixed path and Spatial in the quoted name test, and they
    // come back in the order of declaration. The raw string needs its x delimiter because the path
    // ends with a parenthesis followed by a quote.
    EXPECT_EQ(UnreadYetNamed(careless), (std::vector<std::string>{"EntitySpatial", "Spatial"}));
}

} // namespace
