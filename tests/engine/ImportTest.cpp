/*
 * Runs the engine's ZIP import on archives built in a scratch folder and checks the three results
 * that matter: the files in the base folder, the import log and the return value. A document's
 * number and date decide its folder and file stem, and each stored document has an .xml, an .inf
 * and a .zip under that stem. The fixture writes a program folder with a stylesheet and an ini
 * file before it creates the engine; tests then go from Archive to Load and compare TreeOf(Base())
 * with Stored(stem). Case loops that store documents clear the base first, because a document
 * already there changes both the file names and the log text. The last group swaps in the real
 * stylesheet and runs it on sample documents.
 */
#include "LookAlikeDocuments.h"
#include "TestSupport.h"
#include "TextStylesheet.h"
#include "ZipFixture.h"
#include "engine/DataBase.Classes.h"
#include "platform/Exception.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"
#include "platform/ZipReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using testing::HasSubstr;
using testing::Not;
using Tree = std::vector<std::string>;
using ZipContents = std::vector<std::pair<std::string, std::string>>;

// Test documents: <Doc kind="KV" name="..." date="..."/> becomes one entry of <kind>docs.

std::string Doc(const std::string& name, const std::string& date = "2003-02-01", const std::string& kind = "KV")
{
    // The values are pasted in without escaping, so a caller must not pass quotes or markup
    // characters.
    return "<Doc kind=\"" + kind + "\" name=\"" + name + "\" date=\"" + date + "\"/>";
}

// The folder and stem of a plain test number 36:20:<block>[:<parcel>] dated 2003-02-01.
constexpr char BlockFolder[] = "36/36 20/36 20 1234/";
// Each folder level repeats the whole number so far, with spaces for colons, and the date turns
// day first: 36:20:1234 of 2003-02-01 ends in "36 20 1234 01-02-2003".
constexpr char BlockStem[] = "36/36 20/36 20 1234/36 20 1234 01-02-2003";

// Lists files and links below root as sorted relative paths. Empty folders don't appear and a
// missing root gives an empty list, so comparing with Tree{} accepts both a base that was never
// created and one without files.
Tree TreeOf(const fs::path& root)
{
    Tree out;
    if (!fs::exists(root))
        return out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        // is_directory follows links, so without the second test a link to a folder would be
        // dropped from the list and a test could not notice it.
        if (it->is_directory() && !it->is_symlink())
            continue;
        const auto relative = fs::relative(it->path(), root).string();
        // The suffix keeps a link from passing for a stored file of the same name.
        out.push_back(it->is_symlink() ? relative + " -> link" : relative);
    }
    // Directory iteration has no defined order; sorting makes the lists comparable with ==.
    std::sort(out.begin(), out.end());
    return out;
}

// Gives the files one stored document should leave, sorted the way TreeOf sorts. A test that joins
// the lists of two stems must sort again, since their names can interleave.
Tree Stored(const std::string& stem, std::initializer_list<const char*> extensions = {".xml", ".inf", ".zip"})
{
    Tree out;
    for (const char* ext : extensions)
        out.push_back(stem + ext);
    std::sort(out.begin(), out.end());
    return out;
}

// Holds one scratch folder, one engine and the log of the latest Load. Program, base, input and
// temporary files all lie under the scratch folder, so listing that one tree shows whatever an
// import wrote within it.
class Import : public testing::Test
{
protected:
    // The engine comes last because its constructor is handed the program folder, and TMPDIR, the
    // stylesheet and the ini file must be in place by then. The base folder is deliberately not
    // created here: the import has to make it.
    void SetUp() override
    {
        // With TMPDIR inside the scratch folder, leftover temporary files show up in a listing of
        // the scratch tree.
        fs::create_directories(scratch / "tmp");
        ::setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
        WriteText(Program() / Stylesheet(), StylesheetText());
        WriteText(Program() / "Landex.ini",
                  "[Landex]\nXSLTFile=" + Stylesheet() + "\nXSDFile=Landex.xsd\nDirectory=" + Base().string() + "\n");
        engine = IDataBasePtr(new TDataBase(U16(Program())));
    }

    // SetUp calls these two hooks after the object is fully constructed, so a derived fixture's
    // overrides decide which stylesheet is written and named in the ini file.
    virtual std::string Stylesheet() const { return "Test.xsl"; }
    virtual std::string StylesheetText() const { return testsupport::TextStylesheet; }

    fs::path Program() const { return scratch / "program"; }
    fs::path Base() const { return scratch / "base"; }
    // The folder an import works in, inside the engine's private one.
    fs::path WorkFolder() const { return fs::path(engine->GetTempDirecroty().ToU16()) / "import"; }
    fs::path Input(const std::string& name) const { return scratch / "in" / name; }

    // Returns the path that was written, so the call can be passed straight to Load. Loops reuse
    // one name, and the input then holds just the current case.
    fs::path Archive(const std::string& name, const std::vector<ZipEntry>& entries) const
    {
        WriteZip(Input(name), entries);
        return Input(name);
    }

    // LoadZip with a log; the working folder is gone after every outcome, also after an error.
    bool Load(const fs::path& archive)
    {
        // Clearing here makes the log describe a single import, which the tests that count its
        // line breaks depend on.
        log.clear();
        bool result = false;
        try {
            // The exception is caught only to check the working folder and is then rethrown
            // unchanged, so callers can still expect it with EXPECT_THROW.
            result = engine->LoadZip(U16(archive), &log);
        } catch (...) {
            EXPECT_FALSE(fs::exists(WorkFolder())) << "working folder left after an error";
            throw;
        }
        EXPECT_FALSE(fs::exists(WorkFolder())) << "working folder left behind";
        return result;
    }

    std::string Log() const { return platform::ToUtf8(log); }
    // A log line about a document stored at stored (relative to the base).
    std::string Line(const char16_t* text, const fs::path& archive, const std::string& stored) const
    {
        // The log names the stored file by its full path, so the base folder is put back in front
        // of the relative name the tests use.
        return platform::ToUtf8(
            platform::FormatText(text, {U16(archive), U16(Base()) + u"/" + platform::FromUtf8(stored)}));
    }
    std::string StoredLine(const fs::path& archive, const std::string& stored) const
    {
        return Line(ImportStoredText, archive, stored);
    }
    // Result entries relative to the base folder.
    Tree Found() const
    {
        Tree out;
        // The prefix is cut off by length without comparing it, so this relies on the search
        // results lying under the base folder.
        const auto prefix = Base().string() + "/";
        for (const auto& item : engine->GetFinedItems())
            out.push_back(platform::ToUtf8(item).substr(prefix.size()));
        return out;
    }
    // With an empty reason the result is the fixed part of the line, which HasSubstr then finds
    // whatever reason follows it. That is how cases marked "any reason" work.
    std::string FailedLine(const fs::path& archive, const std::u16string& reason = {}) const
    {
        return platform::ToUtf8(platform::FormatText(ImportFailedText, {U16(archive), reason}));
    }

    // Declared before the engine and therefore destroyed after it, so the scratch object outlives
    // the engine that works in its folder.
    ScratchDir scratch;
    IDataBasePtr engine;
    std::u16string log;
};

// ---- Document archives ----

TEST_F(Import, APlainDocumentArchiveStoresThreeFilesUnderNumberAndDate)
{
    const auto zip = Archive("a.zip", {{"doc.xml", Doc("36:20:1234")}});
    // Proves the import itself creates the base folder and the levels below it.
    ASSERT_FALSE(fs::exists(Base()));
    EXPECT_TRUE(Load(zip));
    EXPECT_EQ(TreeOf(Base()), Stored(BlockStem));
    EXPECT_EQ(ReadText(Base() / (std::string(BlockStem) + ".xml")), Doc("36:20:1234"));
    // An archive with a single document is stored byte for byte, not packed again.
    EXPECT_EQ(ReadText(Base() / (std::string(BlockStem) + ".zip")), ReadText(zip));
    EXPECT_THAT(ReadText(Base() / (std::string(BlockStem) + ".inf")), HasSubstr("<KV Name=\"36:20:1234\""));
    EXPECT_EQ(Log(), StoredLine(zip, std::string(BlockStem) + ".xml") + "\n");
}

TEST_F(Import, WhichItemIsTheDocument)
{
    struct Case
    {
        const char* what;
        std::vector<ZipEntry> entries;
        // The default suits the cases with a lower-case item; a case whose item has other letters
        // must give its own.
        const char* extension = ".xml";
    };
    const std::vector<Case> cases = {
        {"an item in a folder of the archive", {Folder("docs/"), {"docs/a.xml", Doc("36:20:1234")}}},
        {"an item in capitals keeps .XML", {{"DOC.XML", Doc("36:20:1234")}}, ".XML"},
        {"a signature before the document", {{"doc.xml.sig", "signature"}, {"doc.xml", Doc("36:20:1234")}}},
        {"XML beside inner archives, which are ignored",
         {{"inner.zip", ZipBytes({{"x.xml", Doc("36:20:5678")}})}, {"doc.xml", Doc("36:20:1234")}}},
        {"a legacy CP866 item name", {{"\x82\xeb\xaf\xa8\xe1\xaa\xa0.xml", Doc("36:20:1234"), {}, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the second case would find the same document already stored, and the first
        // case's .xml would remain beside the .XML one.
        fs::remove_all(Base());
        const auto zip = Archive("a.zip", c.entries);
        EXPECT_TRUE(Load(zip));
        // The document keeps the letters of its own extension, while .inf and .zip are lower case
        // in each case.
        EXPECT_EQ(TreeOf(Base()), Stored(BlockStem, {c.extension, ".inf", ".zip"}));
        EXPECT_EQ(ReadText(Base() / (BlockStem + std::string(c.extension))), Doc("36:20:1234"));
        // The items that are not documents, such as the signature or the inner archive, stay in
        // the stored copy, because with one document the whole archive is kept as it is.
        EXPECT_EQ(ReadText(Base() / (BlockStem + std::string(".zip"))), ReadText(zip));
    }
}

TEST_F(Import, WhereTheNumberAndDatePutTheDocument)
{
    struct Case
    {
        const char* what;
        std::string name;
        Tree expected;
    };
    // Slashes in a name affect the file stem and never lead out of the base. For
    // "36:20:1234/../../../../evil" the folders still come from 36:20:1234 and only the stem
    // shrinks to "evil"; for "../../x/36:20:1234" the leading part disappears altogether.
    const std::vector<Case> cases = {
        {"a parcel", "36:20:1234:12", Stored("36/36 20/36 20 1234/36 20 1234 12/36 20 1234 12 01-02-2003")},
        {"a number that does not parse lands in the base folder", "no number", Stored("no number 01-02-2003")},
        {"a name with ../ keeps its last part", "36:20:1234/../../../../evil",
         Stored(std::string(BlockFolder) + "evil 01-02-2003")},
        {"a name with / keeps its last part", "../../x/36:20:1234",
         Stored("36/36 20/36 20 1234/36 20 1234 01-02-2003")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Base());
        EXPECT_TRUE(Load(Archive("a.zip", {{"doc.xml", Doc(c.name)}})));
        EXPECT_EQ(TreeOf(Base()), c.expected);
        EXPECT_EQ(TreeOf(scratch / "in"), Tree{"a.zip"}) << "nothing written beside the input";
        // Walks the whole scratch tree, so a file that climbed out of the base or stayed in the
        // temporary folder fails the test. rfind(prefix, 0) == 0 is a "starts with" check.
        for (const auto& file : TreeOf(scratch.path()))
            EXPECT_TRUE(file.rfind("base/", 0) == 0 || file.rfind("in/", 0) == 0 || file.rfind("program/", 0) == 0)
                << file;
    }
}

TEST_F(Import, RepeatedImportsReplaceTheStoredFiles)
{
    const auto first = Archive("first.zip", {{"doc.xml", Doc("36:20:1234")}});
    EXPECT_TRUE(Load(first));
    EXPECT_TRUE(Load(first));
    // The second import of the same archive reports a replacement, and the tree below shows that
    // no " (2)" copy appeared.
    EXPECT_EQ(Log(), Line(ImportReplacedText, first, std::string(BlockStem) + ".xml") + "\n");
    EXPECT_EQ(TreeOf(Base()), Stored(BlockStem));

    // The same document in another archive: one copy, stored with the newer archive.
    const auto second = Archive("second.zip", {{"again.xml", Doc("36:20:1234")}, {"note.txt", "n"}});
    EXPECT_TRUE(Load(second));
    EXPECT_EQ(TreeOf(Base()), Stored(BlockStem));
    // Sameness is judged by the document and not by its archive or item name: again.xml has the
    // bytes of doc.xml, so it takes over the stem and brings its whole archive along, note.txt
    // included.
    EXPECT_EQ(ReadText(Base() / (std::string(BlockStem) + ".zip")), ReadText(second));
}

// ---- Several documents of one number and date ----

TEST_F(Import, EveryDocumentOfAnArchiveIsFiledWithTheArchiveBesideIt)
{
    const auto zip = Archive(
        "two.zip",
        {{"parcel.xml", Doc("36:20:1111:1")}, {"parcel.xml.sig", "signature"}, {"rooms/room.xml", Doc("36:20:2222")}});
    EXPECT_TRUE(Load(zip));
    const std::string parcel = "36/36 20/36 20 1111/36 20 1111 1/36 20 1111 1 01-02-2003";
    const std::string room = "36/36 20/36 20 2222/36 20 2222 01-02-2003";
    Tree expected = Stored(parcel);
    for (const auto& file : Stored(room))
        expected.push_back(file);
    // The two sorted lists were joined end to end, so they need one more sort to match TreeOf.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TreeOf(Base()), expected) << "the signature is no document of its own";
    // Each stored archive holds its own document, the signature staying with the one it signs.
    EXPECT_EQ(ZipItems(Base() / (parcel + ".zip")),
              (ZipContents{{"parcel.xml", Doc("36:20:1111:1")}, {"parcel.xml.sig", "signature"}}));
    EXPECT_EQ(ZipItems(Base() / (room + ".zip")), (ZipContents{{"rooms/room.xml", Doc("36:20:2222")}}));
    EXPECT_THAT(ReadText(Base() / (room + ".inf")), HasSubstr("Name=\"36:20:2222\""));
    // The log follows the order of the items in the archive, and the signature adds no line.
    EXPECT_EQ(Log(),
              Line(ImportStoredText, zip, parcel + ".xml") + "\n" + Line(ImportStoredText, zip, room + ".xml") + "\n");
    // One search takes several numbers separated by commas and returns all three files of each
    // document.
    engine->FindbyNumList(u"36:20:1111:1, 36:20:2222");
    EXPECT_THAT(Found(), testing::UnorderedElementsAreArray(expected));
}

TEST_F(Import, TheArchiveStoredBesideADocumentHoldsItsOwnItemsAsTheyStand)
{
    // Legacy CP866 names without the UTF-8 flag, UTF-8 ones with it, a signature in capitals, and items that
    // belong to no document.
    const std::string cp866 = "\x82\xeb\xaf\xa8\xe1\xaa\xa0";
    const std::string utf8 = "\xd0\xb2\xd1\x8b\xd0\xbf\xd0\xb8\xd1\x81\xd0\xba\xd0\xb0";
    // The signature in "DOCS/" with ".XML.SIG" belongs to the document in "docs/" with ".xml", so
    // the pairing must ignore case in the folder as well as in the name. note.txt and inner.zip
    // belong to no document and must turn up in none of the three stored archives.
    const auto zip = Archive("mixed.zip", {{"note.txt", "n"},
                                           {cp866 + ".xml", Doc("36:20:1111"), {}, true},
                                           {cp866 + ".xml.sig", "legacy signature", {}, true},
                                           {"inner.zip", ZipBytes({{"x.xml", Doc("36:20:5678")}})},
                                           {"docs/" + utf8 + ".xml", Doc("36:20:2222")},
                                           {"DOCS/" + utf8 + ".XML.SIG", "utf-8 signature"},
                                           {"plain.xml", Doc("36:20:3333")}});
    EXPECT_TRUE(Load(zip));
    const auto stored = [&](const char* block) {
        return Base() / ("36/36 20/36 20 " + std::string(block) + "/36 20 " + block + " 01-02-2003.zip");
    };
    EXPECT_EQ(ZipItems(stored("1111")),
              (ZipContents{{cp866 + ".xml", Doc("36:20:1111")}, {cp866 + ".xml.sig", "legacy signature"}}));
    EXPECT_EQ(ZipItems(stored("2222")), (ZipContents{{"docs/" + utf8 + ".xml", Doc("36:20:2222")},
                                                     {"DOCS/" + utf8 + ".XML.SIG", "utf-8 signature"}}));
    EXPECT_EQ(ZipItems(stored("3333")), (ZipContents{{"plain.xml", Doc("36:20:3333")}}));
    // Each name reads as it did in the archive: the UTF-8 flag kept where it was, and not added.
    for (const auto& [block, name] : {std::pair{"1111", cp866 + ".xml"}, std::pair{"2222", "docs/" + utf8 + ".xml"}}) {
        // ZipItems compares contents and names as bytes, whereas ItemPath returns the name as the
        // reader understands it. Comparing the two readers' paths is what reveals a flag that was
        // lost or added on the way.
        platform::ZipReader original, copy;
        original.Open(U16(zip));
        copy.Open(U16(stored(block)));
        const auto items = ZipItems(zip);
        // A structured binding can't be captured directly by a C++17 lambda, hence the named
        // reference. The position found here is used as the reader's item index: 1 for the first
        // document and 4 for the second.
        const auto index = std::find_if(items.begin(), items.end(),
                                        [&wanted = name](const auto& item) { return item.first == wanted; });
        // Item 0 of the copy is the document, as its signature follows it.
        EXPECT_EQ(copy.ItemPath(0), original.ItemPath(static_cast<size_t>(index - items.begin()))) << block;
    }
}

TEST_F(Import, AnArchiveOfThousandsOfDocumentsIsNotStoredOncePerDocument)
{
    constexpr int Documents = 2000;
    std::vector<ZipEntry> entries;
    for (int n = 1; n <= Documents; ++n) {
        const auto name = "d" + std::to_string(n) + ".xml";
        // The padding after the root element makes the documents larger without changing their
        // content, so storing the whole archive beside each of them would be all the more visible
        // in the size.
        entries.push_back({name, Doc("36:20:" + std::to_string(n)) + std::string(200, ' ')});
        entries.push_back({name + ".sig", "signature " + std::to_string(n)});
    }
    const auto zip = Archive("many.zip", entries);
    // Flushing is not what is tested here, and 2,000 documents' flushes take minutes on a busy disk.
    auto calls = platform::RealSystemCalls();
    // Reports success without flushing. The other calls stay real because the table starts as a
    // copy of the real one.
    calls.fsync = [](int) { return 0; };
    // Has to live until the import is done; the replacement lasts as long as this object.
    const platform::ScopedSystemCalls seam(calls);
    EXPECT_TRUE(Load(zip));
    uintmax_t archives = 0, size = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Base()))
        if (entry.path().extension() == ".zip") {
            ++archives;
            size += entry.file_size();
            const auto items = ZipItems(entry.path());
            // Must be an ASSERT, since the next line reads items[1].
            ASSERT_EQ(items.size(), 2u) << entry.path();
            EXPECT_EQ(items[1].first, items[0].first + ".sig");
        }
    EXPECT_EQ(archives, uintmax_t{Documents});
    // 10 MiB over 2,000 archives leaves about 5 KB for each. The fixed ZIP headers of the 4,000
    // input items alone take 4,000 x 76 = 304,000 bytes, so one full copy per document would pass
    // 600 MB and miss the limit by far.
    EXPECT_LT(size, uintmax_t{10} << 20) << "stored archives of " << fs::file_size(zip) << " bytes each";
}

// The broken item stands first, so a stored good.xml proves that the import goes on after a
// failure. One failed document is enough to make the result false, even though another was stored.
TEST_F(Import, OneBrokenDocumentFailsTheArchiveAndTheOthersAreStored)
{
    const struct
    {
        const char* what;
        std::string broken;
        std::u16string reason; // empty: any reason
    } cases[] = {
        {"not XML", "not xml at all", {}},
        {"no document the base keeps", Doc("36:20:9999", "2003-02-01", "EGRP"), ImportNoEntryText},
        {"an impossible date", Doc("36:20:9999", "2003-13-40"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Base());
        const auto zip = Archive("a.zip", {{"broken.xml", c.broken}, {"good.xml", Doc("36:20:1234")}});
        EXPECT_FALSE(Load(zip));
        EXPECT_EQ(TreeOf(Base()), Stored(BlockStem));
        // No line break is appended here, because with an empty reason more text follows the
        // matched part.
        EXPECT_THAT(Log(), HasSubstr(FailedLine(zip, c.reason)));
        EXPECT_THAT(Log(), HasSubstr(StoredLine(zip, std::string(BlockStem) + ".xml") + "\n"));
        // Exactly one line for each document: the failure and the stored one.
        EXPECT_EQ(std::count(log.begin(), log.end(), u'\n'), 2);
    }
}

TEST_F(Import, ADifferentDocumentOfTheSameNumberAndDateIsKeptBesideTheFirst)
{
    // Two extracts of one object issued on one day, and a third; each import again replaces its own copy.
    const std::string stem = BlockStem;
    // The leading comment changes the bytes but not the number or date, so the three documents
    // compete for one stem and can be told apart only by their text.
    const std::vector<std::string> texts = {Doc("36:20:1234"), "<!-- second -->" + Doc("36:20:1234"),
                                            "<!-- third -->" + Doc("36:20:1234")};
    const std::vector<std::string> stems = {stem, stem + " (2)", stem + " (3)"};
    std::vector<fs::path> archives;
    for (size_t i = 0; i < texts.size(); ++i)
        archives.push_back(Archive(std::to_string(i) + ".zip", {{"doc.xml", texts[i]}}));

    EXPECT_TRUE(Load(archives[0]));
    EXPECT_EQ(Log(), Line(ImportStoredText, archives[0], stems[0] + ".xml") + "\n");
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_TRUE(Load(archives[i]));
        EXPECT_EQ(Log(), Line(ImportStoredBesideText, archives[i], stems[i] + ".xml") + "\n");
    }
    // The order differs from the one they were stored in, so each document has to be found by its
    // content: archive 2 must hit " (3)" although the plain stem and " (2)" are tried by other
    // documents.
    for (const size_t i : {2u, 0u, 1u}) {
        EXPECT_TRUE(Load(archives[i]));
        EXPECT_EQ(Log(), Line(ImportReplacedText, archives[i], stems[i] + ".xml") + "\n");
    }

    Tree expected;
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(stems[i]);
        for (const auto& file : Stored(stems[i]))
            expected.push_back(file);
        EXPECT_EQ(ReadText(Base() / (stems[i] + ".xml")), texts[i]);
        EXPECT_EQ(ReadText(Base() / (stems[i] + ".zip")), ReadText(archives[i]));
        // The description has three fields separated by commas; the test stylesheet leaves the
        // last two empty for these documents.
        EXPECT_EQ(engine->ShowInformation(U16(Base() / (stems[i] + ".xml"))), u"36:20:1234,,");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TreeOf(Base()), expected);
    engine->FindbyNumList(u"36:20:1234");
    EXPECT_THAT(Found(), testing::UnorderedElementsAreArray(expected));
    // A number search returns all nine files, a mask search just the three .xml documents. It has
    // to be the last search before the upload, whose rows 0 to 2 stand for these three documents.
    engine->FindByMaskList(u"36 20 1234");
    EXPECT_THAT(Found(), testing::UnorderedElementsAre(stems[0] + ".xml", stems[1] + ".xml", stems[2] + ".xml"));

    // Each found document goes out with its own archive.
    const auto target = scratch / "target";
    // The target folder exists before the engine is told about it.
    fs::create_directories(target);
    engine->SetDestDirectory(platform::WideString(U16(target)));
    engine->AddKind(dbiXML);
    engine->AddKind(dbiZIP);
    for (int32_t row = 0; row < 3; ++row)
        engine->UpLoadMask(row, false);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Uploaded files lie directly in the target under their file name, without the folders of
        // the base. Looking them up by name keeps the check independent of the row order.
        const auto name = fs::path(stems[i]).filename().string();
        EXPECT_EQ(ReadText(target / (name + ".xml")), texts[i]);
        EXPECT_EQ(ReadText(target / (name + ".zip")), ReadText(archives[i]));
    }
}

TEST_F(Import, TwoDifferentDocumentsOfOneArchiveWithTheSameNumberAndDateAreBothKept)
{
    // The qualified function takes a text as its second argument, where the local Doc takes a
    // date. The local one hides it in unqualified calls, so the qualifier can't be dropped.
    const std::string second = testsupport::Doc("36:20:1234", "second");
    const auto zip = Archive("a.zip", {{"a/doc.xml", Doc("36:20:1234")}, {"b/doc.xml", second}});
    EXPECT_TRUE(Load(zip));
    const std::string beside = std::string(BlockStem) + " (2)";
    Tree expected = Stored(BlockStem);
    for (const auto& file : Stored(beside))
        expected.push_back(file);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TreeOf(Base()), expected);
    EXPECT_EQ(ReadText(Base() / (beside + ".xml")), second);
    // Each .inf must describe the document of its own stem; the Text value tells the two apart
    // where number and date can't.
    EXPECT_THAT(ReadText(Base() / (beside + ".inf")), HasSubstr("Text=\"second\""));
    EXPECT_THAT(ReadText(Base() / (std::string(BlockStem) + ".inf")), HasSubstr("Text=\"\""));
    // The second document meets the first within the same import, so it is already reported as
    // stored beside another.
    EXPECT_EQ(Log(), Line(ImportStoredText, zip, std::string(BlockStem) + ".xml") + "\n" +
                         Line(ImportStoredBesideText, zip, beside + ".xml") + "\n");
}

// A stem is taken whatever the letters of the extension, because .inf and .zip are shared by all
// spellings. The same bytes replace the stored file and keep its old spelling, so DOC.XML over
// doc.xml remains ".xml"; other bytes move on to " (2)" and bring their own spelling.
TEST_F(Import, AnExtensionInOtherLettersIsTheSameStoredDocument)
{
    const std::string other = "<!-- other -->" + Doc("36:20:1234");
    const struct
    {
        const char* what;
        const char* storedItem;
        const char* item;
        std::string text;
        const char* outcome;
        std::string storedAs; // relative to the block's stem
    } cases[] = {
        {".XML over the same bytes in .xml", "doc.xml", "DOC.XML", Doc("36:20:1234"), "replaced", ".xml"},
        {".xml over the same bytes in .XML", "DOC.XML", "doc.xml", Doc("36:20:1234"), "replaced", ".XML"},
        {".XML over another document in .xml", "doc.xml", "DOC.XML", other, "beside", " (2).XML"},
        {".Xml over another document in .XML", "DOC.XML", "doc.Xml", other, "beside", " (2).Xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Base());
        // The rest of the case makes sense only with a first document in place, so this one is an
        // ASSERT.
        ASSERT_TRUE(Load(Archive("first.zip", {{c.storedItem, Doc("36:20:1234")}})));
        const auto zip = Archive("second.zip", {{c.item, c.text}});
        EXPECT_TRUE(Load(zip));
        const auto storedAs = std::string(BlockStem) + c.storedAs;
        const bool replaced = std::string(c.outcome) == "replaced";
        EXPECT_EQ(Log(), Line(replaced ? ImportReplacedText : ImportStoredBesideText, zip, storedAs) + "\n");
        const std::string stem = BlockStem;
        // In both outcomes the first file keeps the extension it was first stored with.
        const auto firstXml = stem + fs::path(c.storedItem).extension().string();
        Tree expected = {firstXml, stem + ".inf", stem + ".zip"};
        if (!replaced)
            for (const auto& file : Tree{storedAs, stem + " (2).inf", stem + " (2).zip"})
                expected.push_back(file);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(TreeOf(Base()), expected);
        EXPECT_EQ(ReadText(Base() / storedAs), c.text);
        // A replacement brings the newer archive, while a document stored beside must leave the
        // first one's archive untouched.
        EXPECT_EQ(ReadText(Base() / (std::string(BlockStem) + ".zip")), ReadText(replaced ? zip : Input("first.zip")));
    }
}

TEST_F(Import, DocumentsThatAreNotStoredReturnFalseWithoutAnError)
{
    struct Case
    {
        const char* what;
        std::vector<ZipEntry> entries;
        std::u16string reason; // empty: any reason
    };
    const std::vector<Case> cases = {
        {"an entry only in EGRPdocs", {{"doc.xml", Doc("36:20:1234", "2003-02-01", "EGRP")}}, ImportNoEntryText},
        {"an unreadable date", {{"doc.xml", Doc("36:20:1234", "01.02.2003")}}, {}},
        {"an impossible date", {{"doc.xml", Doc("36:20:1234", "2003-13-40")}}, {}},
        {"an .xml item that is not XML", {{"doc.xml", "not xml at all"}}, {}},
        {"an archive without items", {}, ImportNothingFoundText},
        {"no XML and no inner archive", {{"readme.txt", "hello"}}, ImportNothingFoundText},
    };
    // The base is not cleared between these cases: nothing may be stored by any of them, so a
    // stray file fails the test wherever it came from.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto zip = Archive("a.zip", c.entries);
        EXPECT_FALSE(Load(zip));
        EXPECT_EQ(TreeOf(Base()), Tree{});
        EXPECT_THAT(Log(), HasSubstr(FailedLine(zip, c.reason)));
        // One failure line in each case, also when the archive has no document to blame.
        EXPECT_EQ(std::count(log.begin(), log.end(), u'\n'), 1);
    }
}

// An outer archive that can't be read raises an exception, unlike a broken archive inside a
// container, which is logged and turns the result false.
TEST_F(Import, ArchivesThatCannotBeReadRaiseAndStoreNothing)
{
    WriteText(Input("plain.zip"), "not a zip archive");
    EXPECT_THROW(Load(Input("plain.zip")), platform::Exception);
    EXPECT_THROW(Load(Input("missing.zip")), platform::Exception);
    // The document item is a link to a file outside the archive. It must raise instead of storing
    // what the link points to.
    const auto symlink = Archive("link.zip", {Link("doc.xml", "/etc/hostname")});
    EXPECT_THROW(Load(symlink), platform::Exception);
    // The last two values of the entry are the legacy-name flag and the encryption flag.
    const auto secret = Archive("secret.zip", {{"doc.xml", Doc("36:20:1234"), {}, false, true}});
    try {
        Load(secret);
        // Without this line the test would pass if Load returned normally, since the message is
        // checked only in the handler.
        ADD_FAILURE() << "an encrypted document raised nothing";
    } catch (const platform::Exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("is encrypted"));
    }
    EXPECT_EQ(TreeOf(Base()), Tree{});
}

// Calls LoadZip directly because Load always passes a log. Both outcomes are tried, as success and
// failure each have a line they would write.
TEST_F(Import, WorksWithoutALog)
{
    const auto zip = Archive("a.zip", {{"doc.xml", Doc("36:20:1234")}});
    EXPECT_TRUE(engine->LoadZip(U16(zip), nullptr));
    EXPECT_FALSE(engine->LoadZip(U16(Archive("b.zip", {{"doc.xml", "bad"}})), nullptr));
    EXPECT_EQ(TreeOf(Base()), Stored(BlockStem));
}

// ---- Containers ----

TEST_F(Import, ContainersFileEveryNestedDocument)
{
    // Packed from the inside out: doc.xml in inner.zip, that in middle.zip, and that in outer.zip.
    const auto inner = ZipBytes({{"doc.xml", Doc("36:20:1234")}});
    const auto middle = ZipBytes({{"inner.zip", inner}});
    const auto zip = Archive("outer.zip", {{"middle.zip", middle}});
    EXPECT_TRUE(Load(zip));
    EXPECT_EQ(TreeOf(Base()), Stored(BlockStem));
    EXPECT_EQ(ReadText(Base() / (std::string(BlockStem) + ".zip")), inner) << "the innermost archive is stored";
    // A nested archive is unpacked into a folder named after it, so the logged path shows the way
    // down: middle.zip gives "middle", which holds inner.zip.
    EXPECT_THAT(Log(), HasSubstr("/middle/inner.zip\": "));
}

TEST_F(Import, ASecondNestedArchiveThatIsNotAZipFailsAloneAndTheResultIsFalse)
{
    // The bad archive stands between two good ones, so the third shows that the import carries on
    // past it.
    const auto zip = Archive("outer.zip", {
                                              {"1.zip", ZipBytes({{"doc.xml", Doc("36:20:1111")}})},
                                              {"2.zip", "not a zip archive"},
                                              {"3.zip", ZipBytes({{"doc.xml", Doc("36:20:3333")}})},
                                          });
    EXPECT_FALSE(Load(zip));
    // Two documents with three files each.
    EXPECT_EQ(TreeOf(Base()).size(), 6u);
    EXPECT_TRUE(fs::exists(Base() / "36/36 20/36 20 1111/36 20 1111 01-02-2003.xml"));
    EXPECT_TRUE(fs::exists(Base() / "36/36 20/36 20 3333/36 20 3333 01-02-2003.xml"));
    // Items of the outer archive are unpacked straight into the working folder. The folder is gone
    // by now, but only its path is needed to compose the message.
    const auto second = (WorkFolder() / "2.zip").string();
    EXPECT_THAT(Log(), HasSubstr("Архив \"" + second + "\": Cannot open '" + second + "' as a ZIP archive"));
    // Stored, failed, stored: one line for each nested archive.
    EXPECT_EQ(std::count(log.begin(), log.end(), u'\n'), 3);
}

TEST_F(Import, NestedArchivesAreFoundAtAnyDepthAndCaseWithCp866Names)
{
    const auto zip =
        Archive("outer.zip", {
                                 {"a/b/INNER.ZIP", ZipBytes({{"doc.xml", Doc("36:20:1111")}})},
                                 {"\x8f\xab\xa0\xad.zip", ZipBytes({{"doc.xml", Doc("36:20:2222")}}), {}, true},
                             });
    EXPECT_TRUE(Load(zip));
    EXPECT_EQ(TreeOf(Base()).size(), 6u);
    // The log shows the legacy item name as readable text, not as its raw bytes.
    EXPECT_THAT(Log(), HasSubstr("/План.zip\": "));
}

TEST_F(Import, HostileContainerItemsWriteNothingOutside)
{
    const auto doc = ZipBytes({{"doc.xml", Doc("36:20:1234")}});
    // The archives among these items hold the same document, so the base ends up with the same
    // three files whether an oddly named one is skipped or imported. The first link leads back to
    // outer.zip itself, so following it would open the container inside itself.
    const auto zip = Archive("outer.zip", {
                                              {"../escape.zip", doc},
                                              {"../../escape.txt", "x"},
                                              {(scratch / "absolute.zip").string(), doc},
                                              Link("linked.zip", (scratch / "in/outer.zip").string()),
                                              Link("up", ".."),
                                              {"ok/good.zip", doc},
                                          });
    EXPECT_TRUE(Load(zip));
    // Compares the complete scratch tree, including the temporary folder and the spot the absolute
    // path names, so a file written to any of these places breaks the equality.
    EXPECT_EQ(
        TreeOf(scratch.path()),
        (Tree{"base/" + std::string(BlockStem) + ".inf", "base/" + std::string(BlockStem) + ".xml",
              "base/" + std::string(BlockStem) + ".zip", "in/outer.zip", "program/Landex.ini", "program/Test.xsl"}));
}

TEST_F(Import, ContainerContentsAreNeverFiledWithANestedDocument)
{
    // "a/" beside "a.zip" is where a nested import would unpack a.zip.
    const auto zip = Archive("outer.zip", {
                                              {"a/extra.txt", "container's own file"},
                                              {"a/planted.inf", "<Landex/>"},
                                              {"a.zip", ZipBytes({{"doc.xml", Doc("36:20:1234")}})},
                                          });
    EXPECT_TRUE(Load(zip));
    EXPECT_EQ(TreeOf(Base()), Stored(BlockStem));
    // The planted .inf from folder "a" must not take the place of the description made for the
    // document.
    EXPECT_THAT(ReadText(Base() / (std::string(BlockStem) + ".inf")), HasSubstr("36:20:1234"));
}

TEST_F(Import, AFailureLeavesNothingForTheNextDocument)
{
    // The container fails after writing its first item; without cleaning, note.txt would be filed next.
    const auto broken = Archive("broken.zip", {{"note.txt", "left over"}, {"secret.bin", "s", {}, false, true}});
    // A container that fails while being unpacked gives false and a log line instead of an
    // exception.
    EXPECT_FALSE(Load(broken));
    EXPECT_THAT(Log(), HasSubstr("is encrypted"));
    const auto bad = Archive("bad.zip", {{"bad.xml", "not xml"}});
    EXPECT_FALSE(Load(bad));

    // Leftovers from an earlier crash are cleared as well.
    WriteText(WorkFolder() / "stale.txt", "from a crash");
    // The import has to empty the working folder before it unpacks, not just after it finishes;
    // otherwise stale.txt would still be lying there.
    EXPECT_TRUE(Load(Archive("good.zip", {{"doc.xml", Doc("36:20:1234")}})));
    EXPECT_EQ(TreeOf(Base()), Stored(BlockStem));
    EXPECT_EQ(ReadText(Base() / (std::string(BlockStem) + ".xml")), Doc("36:20:1234"));
}

TEST_F(Import, NestingStopsAtAFixedDepthWithAClearError)
{
    // Archive i holds archive i+1; the document lies in the last one.
    auto nest = [](int levels) {
        // nest(0) is a plain document archive and each level wraps it once more, so nest(2) is an
        // outer file with two archives inside it. The limit therefore counts the nested archives
        // and not the outer one.
        std::string bytes = ZipBytes({{"doc.xml", Doc("36:20:1234")}});
        for (int i = 0; i < levels; ++i)
            bytes = ZipBytes({{"n.zip", bytes}});
        return bytes;
    };
    // Exactly at the limit the import still works, and one level more, below, fails. The pair pins
    // the boundary from both sides.
    WriteText(Input("deepest.zip"), nest(MaxArchiveNesting));
    EXPECT_TRUE(Load(Input("deepest.zip")));
    EXPECT_EQ(TreeOf(Base()), Stored(BlockStem));

    // Removes the document stored by the first half, which would otherwise hide whether the second
    // half stored anything.
    fs::remove_all(Base());
    WriteText(Input("too-deep.zip"), nest(MaxArchiveNesting + 1));
    EXPECT_FALSE(Load(Input("too-deep.zip")));
    EXPECT_EQ(TreeOf(Base()), Tree{});
    EXPECT_THAT(Log(), HasSubstr(platform::ToUtf8(platform::FormatText(
                           ImportTooDeepText, {platform::FromUtf8(std::to_string(MaxArchiveNesting))}))));
    // The levels above the one that was refused add no lines of their own.
    EXPECT_EQ(std::count(log.begin(), log.end(), u'\n'), 1);
}

// ---- The real stylesheet on the real samples, one archive each ----

class ImportSamples : public Import
{
protected:
    // SetUp uses this name both for the file it writes and for the ini entry, so the engine picks
    // up the real stylesheet in place of the test one.
    std::string Stylesheet() const override { return "Landex.xsl"; }
    std::string StylesheetText() const override { return ReadText(std::string(LANDEX_PROGRAM_DIR) + "/Landex.xsl"); }
};

// Returns the table's rows as lists of cells. Every row returned has at least seven cells, so
// callers may read up to index 6 without checking.
std::vector<std::vector<std::string>> ExpectedSamples()
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(ReadText(std::string(LANDEX_TEST_DATA_DIR) + "/samples/expected.tsv"));
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        // getline yields no cell after a trailing tab, so a row whose seventh and last cell is
        // empty counts as six and is left out.
        if (fields.size() >= 7)
            rows.push_back(fields);
    }
    return rows;
}

// The folder and stem a plain number and a yyyy-mm-dd date give, built here independently.
std::string ExpectedStem(const std::string& number, const std::string& date)
{
    std::vector<std::string> parts;
    std::istringstream in(number);
    for (std::string part; std::getline(in, part, ':');)
        parts.push_back(part);
    std::string folder, level;
    // The level grows with each part and is appended whole: 36:20:1234 gives "36", "36 20" and "36
    // 20 1234", hence the folder "36/36 20/36 20 1234/".
    for (size_t i = 0; i < parts.size(); ++i) {
        level += (i ? " " : "") + parts[i];
        folder += level + "/";
    }
    // Picks the date apart by position: 2003-02-01 gives "01", "02" and "2003", joined as
    // 01-02-2003. A date shorter than eight characters makes substr throw.
    return folder + level + " " + date.substr(8, 2) + "-" + date.substr(5, 2) + "-" + date.substr(0, 4);
}

TEST_F(ImportSamples, EverySampleLandsWhereItsNumberAndDateSay)
{
    const auto rows = ExpectedSamples();
    // An empty table would let the loop below pass without testing anything.
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        const auto& file = row[0];
        // Cell 0 is the file name, 4 the kind, 5 the number and 6 the date. Only KV, KPT and KP
        // samples are expected in the base; one of another kind must give false and store nothing.
        const auto& kind = row[4];
        SCOPED_TRACE(file);
        const auto xml = ReadText(std::string(LANDEX_TEST_DATA_DIR) + "/samples/" + file);
        const auto zip = Archive(file + ".zip", {{file, xml}});
        fs::remove_all(Base());
        if (kind == "KV" || kind == "KPT" || kind == "KP") {
            EXPECT_TRUE(Load(zip)) << Log();
            const auto stem = ExpectedStem(row[5], row[6]);
            EXPECT_EQ(TreeOf(Base()), Stored(stem));
            EXPECT_EQ(ReadText(Base() / (stem + ".xml")), xml);
        } else {
            EXPECT_FALSE(Load(zip));
            EXPECT_EQ(TreeOf(Base()), Tree{});
        }
    }
}

TEST_F(ImportSamples, AnExtractWithItsObjectAsTheRootsObjectChildIsFiledAndDescribed)
{
    const auto xml = ReadText(std::string(LANDEX_TEST_DATA_DIR) + "/made/kvoks-3.0.1-object.xml");
    const auto zip = Archive("object.zip", {{"building.xml", xml}});
    EXPECT_TRUE(Load(zip)) << Log();
    const auto stem = ExpectedStem("36:20:0000000:345", "2021-11-29");
    EXPECT_EQ(TreeOf(Base()), Stored(stem));
    // With the real stylesheet all three fields are filled. The date stays year first here,
    // although the file name has it day first.
    EXPECT_EQ(engine->ShowInformation(U16(Base() / (stem + ".xml"))),
              u"36:20:0000000:345,2021-11-29,99/2021/434436999");
}

TEST_F(ImportSamples, AParcelExtractAndARoomPassportOfOneArchiveAreBothFiled)
{
    const std::string samples = std::string(LANDEX_TEST_DATA_DIR) + "/samples/";
    const auto zip = Archive("both.zip", {{"zu.xml", ReadText(samples + "kvzu_v07_MikePodshivalov-zu.xml")},
                                          {"room.xml", ReadText(samples + "kpoks_v04_MikePodshivalov-room.xml")}});
    EXPECT_TRUE(Load(zip)) << Log();
    const auto parcel = ExpectedStem("77:01:0004044:3224", "2021-04-01");
    const auto room = ExpectedStem("40:27:040101:253", "2021-11-29");
    Tree expected = Stored(parcel);
    for (const auto& file : Stored(room))
        expected.push_back(file);
    // The parcel comes first in the archive and in the log, but its folder 77 sorts after the
    // room's 40.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TreeOf(Base()), expected);
    EXPECT_EQ(Log(), StoredLine(zip, parcel + ".xml") + "\n" + StoredLine(zip, room + ".xml") + "\n");
}

TEST_F(ImportSamples, LookAlikeFieldsNeverNameWhereADocumentIsFiled)
{
    namespace lookalike = testsupport::lookalike;
    // Each text holds numbers or dates that resemble the document's own but belong to something
    // else. A document is filed under its own number or not at all, so a missing own number, or
    // one that is a list, leaves the base empty.
    const struct
    {
        const char* what;
        const char* text;
        std::string number, date; // empty: nothing stored
    } cases[] = {
        {"request dates", lookalike::ExtractWithRequestDates, "36:20:0000000:345", "2023-05-04"},
        {"a cadastral engineer", lookalike::ExtractWithEngineerOnly, "36:20:0000000:12", "2023-05-04"},
        {"included and parent objects", lookalike::ExtractWithIncludedAndParentNumbers, "36:20:0000000:12",
         "2023-05-04"},
        {"a link listing numbers", lookalike::ExtractWithLinkListingNumbers, "36:20:0000000:345", "2023-05-04"},
        {"an own number that is a list", lookalike::ExtractWhoseOwnNumberIsAList, "", ""},
        {"only other objects' numbers", lookalike::ExtractWithOnlyOtherNumbers, "", ""},
        {"an Object with only other objects' numbers", lookalike::ObjectShapeWithOnlyOtherNumbers, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Base());
        const auto zip = Archive("a.zip", {{"doc.xml", c.text}});
        if (c.number.empty()) {
            EXPECT_FALSE(Load(zip));
            EXPECT_EQ(TreeOf(Base()), Tree{});
            // The log is compared as a whole, so the reason must be the missing entry and not, for
            // instance, a parsing error.
            EXPECT_EQ(Log(), FailedLine(zip, ImportNoEntryText) + "\n");
        } else {
            EXPECT_TRUE(Load(zip)) << Log();
            // The folder and file name have to match in full, so picking a look-alike number or a
            // request date would show up as a different path.
            EXPECT_EQ(TreeOf(Base()), Stored(ExpectedStem(c.number, c.date)));
        }
    }
}

} // namespace
