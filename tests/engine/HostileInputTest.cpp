// Hostile and broken input end to end: each gives its documented outcome or a clear error, writes nothing
// outside the base and the target, and leaves the rest of the base as it was. Item paths with "..", link and
// encrypted items and the plain nesting bound are in ImportTest; the transform's own guards in TransformTest.
#include "ConnectionTrap.h"
#include "EngineFixture.h"
#include "SystemCallFaults.h"
#include "TextStylesheet.h"
#include "ZipFixture.h"
#include "engine/MsXmlApi.h"
#include "platform/BaseFolders.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Text.h"
#include "platform/ZipReader.h"

#include <arpa/inet.h>
#include <atomic>
#include <gmock/gmock.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using testing::HasSubstr;
using testing::Not;
using Tree = std::vector<std::string>;

// Number 36:20:<block> dated 2003-02-01.
std::string StemOf(int block)
{
    // The path is relative to the scratch folder, as snapshot keys are. Block 1234 gives
    // "base/36/36 20/36 20 1234/36 20 1234 01-02-2003", to which callers add an extension.
    const auto b = std::to_string(block);
    return "base/36/36 20/36 20 " + b + "/36 20 " + b + " 01-02-2003";
}

// The three files one import adds, written as Changes reports them, with "+" in front. A test can
// therefore compare the two lists directly after sorting.
Tree StoredFiles(int block, const char* xml = ".xml")
{
    return {"+" + StemOf(block) + ".inf", "+" + StemOf(block) + xml, "+" + StemOf(block) + ".zip"};
}

// Tests put this text in a file outside the base and then look for it in stored files, the log and
// error messages. It occurs nowhere else in the inputs, so a hit means that file was read.
constexpr char Secret[] = "SECRET-6f1c";

// Every entry below root: a folder, a link and its target, or a file and its bytes.
using Snapshot = std::map<std::string, std::string>;

Snapshot SnapshotOf(const fs::path& root)
{
    Snapshot out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const auto relative = fs::relative(it->path(), root).string();
        // The link test must come first: is_directory follows links, so a link to a folder would
        // be recorded as a plain folder, which Changes leaves out.
        if (it->is_symlink())
            out[relative] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            out[relative] = "<folder>";
        else
            out[relative] = ReadText(it->path());
    }
    return out;
}

// Files added (+), removed (-) or changed (~), folders left out.
Tree Changes(const Snapshot& before, const Snapshot& after)
{
    // Both snapshots are walked: the newer one yields additions and changes, the older one
    // removals. An empty result means that no file differs.
    Tree out;
    for (const auto& [path, content] : after) {
        const auto old = before.find(path);
        // Skipping folders lets an operation that leaves only empty folders behind count as no
        // change. Tests that care about those check the folder itself.
        if (content == "<folder>")
            continue;
        if (old == before.end())
            out.push_back("+" + path);
        else if (old->second != content)
            out.push_back("~" + path);
    }
    for (const auto& [path, content] : before)
        if (content != "<folder>" && !after.count(path))
            out.push_back("-" + path);
    // The marker is the first character, so the order is additions, then removals, then changes,
    // as "+" sorts before "-" and "-" before "~". Expected lists must be sorted the same way.
    std::sort(out.begin(), out.end());
    return out;
}

// Taken by value, so a test can pass a temporary or keep its own list unsorted.
Tree Sorted(Tree tree)
{
    std::sort(tree.begin(), tree.end());
    return tree;
}

// Writes the low bytes of value, least significant first, as ZIP headers need: 0x04034b50 in 4
// bytes becomes 50 4b 03 04, the "PK" signature. Higher bytes are dropped, and bytes must not
// exceed 8, the width of value.
void Put(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One deflated item whose zip64 field declares 5 GiB; its data is an empty deflate block, so nothing real is
// ever inflated.
std::string DeclaresFiveGiB(const std::string& name)
{
    // 5 shifted left by 30 is 5368709120, more than a 32-bit size field can hold, so the real
    // figure has to go into the zip64 field.
    const uint64_t declared = uint64_t{5} << 30;
    // The length is given because the second byte is zero; without it the string would end after
    // the first byte.
    const std::string data("\x03\x00", 2);
    std::string local;
    // The local header comes first. Its fields have no separators, so each width and the order of
    // the calls must stay exactly as they are.
    Put(local, 0x04034b50, 4);
    Put(local, 45, 2);
    Put(local, 0, 2);
    Put(local, 8, 2);
    Put(local, 0, 4); // time and date
    Put(local, 0, 4); // crc
    // All ones in both 32-bit sizes tells a reader to take the sizes from the zip64 field that
    // follows the name.
    Put(local, 0xFFFFFFFF, 4);
    Put(local, 0xFFFFFFFF, 4);
    Put(local, name.size(), 2);
    // Length of the extra field: 2 bytes of id, 2 of length and two 8-byte sizes make 20. It must
    // agree with the four Put calls after the name.
    Put(local, 20, 2);
    local += name;
    Put(local, 1, 2);
    Put(local, 16, 2);
    Put(local, declared, 8);
    Put(local, data.size(), 8);
    local += data;
    std::string central;
    Put(central, 0x02014b50, 4);
    Put(central, 45, 2);
    Put(central, 45, 2);
    Put(central, 0, 2);
    Put(central, 8, 2);
    Put(central, 0, 4);
    Put(central, 0, 4);
    // The compressed size is given here as it is, so only the inflated size is marked with all
    // ones and moved to the zip64 field.
    Put(central, data.size(), 4);
    Put(central, 0xFFFFFFFF, 4);
    Put(central, name.size(), 2);
    // One size instead of two makes this extra field 2 + 2 + 8 = 12 bytes, against 20 in the local
    // header.
    Put(central, 12, 2);
    Put(central, 0, 2); // comment
    Put(central, 0, 2); // disk
    Put(central, 0, 2); // internal attributes
    Put(central, 0, 4); // external attributes
    // Zero because the only item starts at the first byte of the archive.
    Put(central, 0, 4); // local header offset
    central += name;
    Put(central, 1, 2);
    Put(central, 8, 2);
    Put(central, declared, 8);
    std::string end;
    Put(end, 0x06054b50, 4);
    Put(end, 0, 4);
    Put(end, 1, 2);
    Put(end, 1, 2);
    // The size of the central directory and then its offset. The directory directly follows the
    // local part, so that part's length is the offset.
    Put(end, central.size(), 4);
    Put(end, local.size(), 4);
    Put(end, 0, 2);
    return local + central + end;
}

class HostileInput : public TextStylesheetEngine
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // A document already in the base, which nothing below may touch.
        ASSERT_TRUE(Load(Archive("kept.zip", {{"kept.xml", Doc("36:20:9999", "kept")}})));
    }

    // The archive goes to "in", beside the base but inside the scratch folder that Now records.
    // Take the first snapshot after calling this, or the archive itself is reported as an added
    // file.
    fs::path Archive(const std::string& name, const std::vector<ZipEntry>& entries) const
    {
        WriteZip(scratch / "in" / name, entries);
        return scratch / "in" / name;
    }
    fs::path Input(const std::string& name, const std::string& bytes) const
    {
        WriteText(scratch / "in" / name, bytes);
        return scratch / "in" / name;
    }

    // LoadZip with a log, through the given engine; the working folder never outlives it.
    bool Load(const fs::path& archive, IDataBase* through = nullptr)
    {
        // Cleared for each import, so that LogLines and Log speak of the latest one only.
        log.clear();
        // The check sits in a destructor so that it runs on both ways out, when LoadZip returns
        // and when it raises. The damaged archives depend on the second.
        struct WorkFolderCheck
        {
            fs::path folder;
            ~WorkFolderCheck() { EXPECT_FALSE(fs::exists(folder)) << "working folder left behind"; }
        } check{scratch / "tmp/temp"};
        return (through ? through : engine.Get())->LoadZip(archive.u16string(), &log);
    }

    std::string Log() const { return platform::ToUtf8(log); }
    // Counts line breaks, which the tests take as the number of log entries, one for each document
    // or failed item.
    long LogLines() const { return std::count(log.begin(), log.end(), u'\n'); }
    // Without a reason this gives the start of a failure line, and a test can append the reason it
    // expects, as the one for the zeros container does.
    std::string FailedLine(const fs::path& archive, const std::u16string& reason = {}) const
    {
        return platform::ToUtf8(platform::FormatText(ImportFailedText, {archive.u16string(), reason}));
    }
    // Covers the whole scratch folder and not just the base, so that a file written beside the
    // base shows up too.
    Snapshot Now() const { return SnapshotOf(scratch.path()); }

    // True when the secret's text appears in no file but its own, nor in the log.
    void ExpectSecretNowhere(const Snapshot& files) const
    {
        // The file that holds the text is the one exception. Everything else in the scratch folder
        // is searched, including stored documents and their .inf files.
        for (const auto& [path, content] : files) {
            if (path != "secret.txt") {
                EXPECT_EQ(content.find(Secret), std::string::npos) << path;
            }
        }
        EXPECT_EQ(Log().find(Secret), std::string::npos) << Log();
    }

    std::u16string log;
};

// ---- Archives ----

TEST_F(HostileInput, DocumentItemPathsNeverLeadOutsideTheDocumentFolder)
{
    // The names climb with slashes, give an absolute path, climb with backslashes, carry a drive
    // letter, and climb out of an ordinary folder to a name that is only an extension.
    const std::vector<std::string> names = {"../../escape.xml", (scratch / "abs/escape.xml").string(),
                                            "..\\..\\escape.xml", "C:escape.xml", "docs/../../.xml"};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // Each round has to start without the number's folder; otherwise the files of the previous
        // round would already be there and would not count as added.
        fs::remove_all(Base() / "36/36 20/36 20 1234");
        const auto zip = Archive("a.zip", {{name, Doc("36:20:1234")}});
        const auto before = Now();
        EXPECT_TRUE(Load(zip)) << Log();
        // The expected names come from the number and date inside the document, so the item's own
        // name leaves no trace in them.
        EXPECT_EQ(Changes(before, Now()), Sorted(StoredFiles(1234)));
    }
}

TEST_F(HostileInput, DamagedArchivesRaiseAndChangeNothing)
{
    std::string text;
    // Varied numbers (0, 7919, 5831 and so on) compress far less than a repeated letter, so the
    // packed data is long enough to be damaged in the middle.
    for (int i = 0; i < 3000; ++i)
        text += std::to_string(i * 7919 % 10007) + ";";
    const auto good = ZipBytes({{"doc.xml", Doc("36:20:1234", text)}});
    auto flipped = good;
    // The first "doc.xml" is in the local header. Skipping its 7 letters and 20 bytes more lands
    // inside the compressed data, past the headers, so the archive still opens.
    const auto data = flipped.find("doc.xml") + 7 + 20;
    // Inverting all the bits guarantees that each of the 16 bytes really changes, whatever it
    // held.
    for (size_t i = data; i < data + 16; ++i)
        flipped[i] = static_cast<char>(~flipped[i]);
    auto badDirectory = good;
    // Breaks the signature of the central directory entry. The search runs from the end because
    // the directory follows the data.
    badDirectory[badDirectory.rfind("PK\x01\x02") + 2] = 'X';
    auto lyingCount = good; // the end record claims a thousand items
    // Bytes 10 and 11 of the end record hold the total item count, low byte first: e8 03 is
    // 0x03e8, or 1000, while the archive holds one item.
    lyingCount[lyingCount.rfind("PK\x05\x06") + 10] = '\xe8';
    lyingCount[lyingCount.rfind("PK\x05\x06") + 11] = '\x03';
    // The messages separate two stages: five inputs fail when the archive is opened, and the
    // flipped one opens but fails when its item is extracted.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"truncated to half", good.substr(0, good.size() / 2), "as a ZIP archive"},
        {"its end record cut off", good.substr(0, good.size() - 10), "as a ZIP archive"},
        {"empty", "", "as a ZIP archive"},
        {"a damaged central directory", badDirectory, "as a ZIP archive"},
        {"an item count that lies", lyingCount, "as a ZIP archive"},
        {"damaged compressed data", flipped, "is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto zip = Input("damaged.zip", c.bytes);
        const auto before = Now();
        // These archives raise, unlike an archive that opens but holds a bad document, where
        // LoadZip returns false and logs the reason.
        EXPECT_THAT(MessageOf([&] { Load(zip); }), HasSubstr(c.message));
        EXPECT_EQ(Changes(before, Now()), Tree{});
    }
}

TEST_F(HostileInput, SelfSimilarNestingStopsAtTheBoundAndKeepsTheDocumentsAbove)
{
    // Level k holds the document of block 1000+k+1 and level k+1, as far down as a container of itself would go.
    const int levels = MaxArchiveNesting + 4;
    // The innermost archive is built first, because each outer level embeds the finished bytes of
    // the one inside it.
    std::string level = ZipBytes({{"doc.xml", Doc("36:20:" + std::to_string(1000 + levels + 1))}});
    // Counting down to 0 makes the last value of level the outermost archive, which holds the
    // document of block 1001. Going one level deeper raises the block by one.
    for (int k = levels; k >= 0; --k)
        level = ZipBytes(
            {{"doc.zip", ZipBytes({{"doc.xml", Doc("36:20:" + std::to_string(1000 + k + 1))}})}, {"self.zip", level}});
    const auto zip = Input("self.zip", level);
    const auto before = Now();
    // The result is false although documents are stored, since part of the archive was refused.
    EXPECT_FALSE(Load(zip));
    Tree expected;
    // The document of level k is itself inside doc.zip, one nesting deeper than the level. Blocks
    // 1001 to 1000 + MaxArchiveNesting are therefore the ones within the bound.
    for (int k = 1; k <= MaxArchiveNesting; ++k)
        for (const auto& file : StoredFiles(1000 + k))
            expected.push_back(file);
    EXPECT_EQ(Changes(before, Now()), Sorted(expected));
    const auto tooDeep = platform::ToUtf8(
        platform::FormatText(ImportTooDeepText, {platform::FromUtf8(std::to_string(MaxArchiveNesting))}));
    // One line for each stored document and two for the refused items, doc.zip and self.zip of the
    // first level past the bound.
    EXPECT_EQ(LogLines(), MaxArchiveNesting + 2);
    size_t failures = 0;
    // Each search resumes one character past the last hit, so every occurrence is counted once and
    // the loop ends when none is left.
    for (size_t at = Log().find(tooDeep); at != std::string::npos; at = Log().find(tooDeep, at + 1))
        ++failures;
    EXPECT_EQ(failures, 2u) << "the document and the container below the bound";
}

TEST_F(HostileInput, InflationPastTheBoundStopsWithAClearError)
{
    const std::string passed = "takes the extracted data past the limit of ";
    const uint64_t limit = 1 << 20;
    // A second engine with a limit of 1048576 bytes, so the bound can be reached with small
    // inputs. The fixture's own engine keeps its default and serves the declared-size cases at the
    // end.
    IDataBasePtr limited(new TDataBase(ProgramFolder(), limit));

    // A container of many large documents, together far past the bound: the bound is for each item, so every
    // one is filed.
    std::vector<ZipEntry> nested;
    // Five documents of about 300000 bytes make some 1500000, above the limit together but each
    // well below it.
    for (int i = 1; i <= 5; ++i)
        nested.push_back({std::to_string(i) + ".zip",
                          ZipBytes({{"doc.xml", Doc("36:20:" + std::to_string(i), std::string(300000, 'z'))}})});
    auto zip = Archive("nested.zip", nested);
    auto before = Now();
    EXPECT_TRUE(Load(zip, limited.Get()));
    const auto stored = Changes(before, Now());
    // Five documents with three files each: .xml, .inf and .zip.
    EXPECT_EQ(stored.size(), 15u);
    for (const auto& file : stored)
        EXPECT_THAT(file, testing::StartsWith("+base/36/36 20/36 20 ")) << file;
    EXPECT_EQ(LogLines(), 5);

    // Zeros in a container: the extraction stops at the bound and leaves nothing.
    fs::remove_all(Base());
    zip = Archive("zeros.zip", {{"zeros.bin", std::string(8 << 20, '\0')}});
    // Makes sure the 8 MiB of zeros really packs to less than 16384 bytes, so it is the extracted
    // data and not the archive's own size that meets the limit.
    ASSERT_LT(fs::file_size(zip), limit / 64);
    before = Now();
    // The failure of an item in a container is logged and gives false, while the archive with the
    // oversized document below raises.
    EXPECT_FALSE(Load(zip, limited.Get()));
    EXPECT_EQ(Changes(before, Now()), Tree{});
    EXPECT_THAT(Log(), HasSubstr(FailedLine(zip) + "Item 'zeros.bin' of archive '" + zip.string() + "' " + passed));

    // A document that inflates past the bound is refused like an unreadable one.
    zip = Archive("big.zip", {{"doc.xml", Doc("36:20:1234", std::string(4 << 20, ' '))}});
    before = Now();
    EXPECT_THAT(MessageOf([&] { Load(zip, limited.Get()); }), HasSubstr(passed));
    EXPECT_EQ(Changes(before, Now()), Tree{});

    // Against the sizes the archive declares: refused before anything is inflated, here by the ratio of the
    // declared size to the compressed one.
    const std::string gib = "inflates more than " + std::to_string(platform::MaxCompressionRatio) + " times";
    // 5368709120 declared bytes against 2 compressed ones is a ratio of over two thousand million,
    // so the ratio check answers here even without the small limit.
    zip = Input("declared-document.zip", DeclaresFiveGiB("doc.xml"));
    before = Now();
    EXPECT_THAT(MessageOf([&] { Load(zip); }), HasSubstr(gib));
    zip = Input("declared-container.zip", DeclaresFiveGiB("huge.bin"));
    EXPECT_FALSE(Load(zip));
    EXPECT_THAT(Log(), HasSubstr(gib));
    // The snapshot was taken between the two Input calls, so the second archive is the one
    // addition to expect; the first was already there.
    EXPECT_EQ(Changes(before, Now()), Tree{"+in/declared-container.zip"});
}

// ---- Documents ----

TEST_F(HostileInput, EntitiesNeverExpandNorReadLocalFiles)
{
    const auto secret = scratch / "secret.txt";
    WriteText(secret, Secret);
    WriteText(scratch / "evil.dtd", "<!ENTITY x SYSTEM \"" + secret.string() + "\">");
    // The cases use both the file URL and the plain path, since a parser can resolve either to the
    // same local file.
    const std::string file = "file://" + secret.string();
    // Each level refers ten times to the level below, so &l9; stands for 10 to the ninth copies of
    // "lol", about 3 GB if it were expanded.
    std::string laughs = "<!ENTITY l0 \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        std::string value;
        for (int i = 0; i < 10; ++i)
            value += "&l" + std::to_string(level - 1) + ";";
        laughs += "<!ENTITY l" + std::to_string(level) + " \"" + value + "\">";
    }
    // No nesting here: 20000 references to one entity of 50000 letters would make 1000000000
    // letters, which a limit on depth alone would not stop.
    std::string quadratic;
    for (int i = 0; i < 20000; ++i)
        quadratic += "&a;";
    // The flag says whether the document is still filed. The external subset and the XInclude are
    // passed over and the document is stored; the other forms make it fail.
    const struct
    {
        const char* what;
        std::string xml;
        bool stored;
    } cases[] = {
        {"an external entity in the text",
         Doc("36:20:1234", "&x;", "<!DOCTYPE Doc [<!ENTITY x SYSTEM \"" + file + "\">]>"), false},
        {"an external entity in an attribute",
         Doc("36:20:1234&x;", "", "<!DOCTYPE Doc [<!ENTITY x SYSTEM \"" + secret.string() + "\">]>"), false},
        {"an external subset that declares it",
         Doc("36:20:1234", "&x;", "<!DOCTYPE Doc SYSTEM \"" + (scratch / "evil.dtd").string() + "\">"), true},
        {"a parameter entity",
         Doc("36:20:1234", "&x;",
             "<!DOCTYPE Doc [<!ENTITY % p SYSTEM \"" + (scratch / "evil.dtd").string() + "\"> %p;]>"),
         false},
        {"XInclude",
         "<Doc kind=\"KV\" name=\"36:20:1234\" date=\"2003-02-01\" xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
         "<xi:include href=\"" +
             file + "\" parse=\"text\"/></Doc>",
         true},
        {"a billion laughs", Doc("36:20:1234", "&l9;", "<!DOCTYPE Doc [" + laughs + "]>"), false},
        {"a quadratic blow-up",
         Doc("36:20:1234", quadratic, "<!DOCTYPE Doc [<!ENTITY a \"" + std::string(50000, 'a') + "\">]>"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Base() / "36/36 20/36 20 1234");
        const auto zip = Archive("entity.zip", {{"doc.xml", c.xml}});
        const auto before = Now();
        EXPECT_EQ(Load(zip), c.stored) << Log();
        EXPECT_EQ(Changes(before, Now()), c.stored ? Sorted(StoredFiles(1234)) : Tree{});
        // One line in either case, whether the document was stored or refused.
        EXPECT_EQ(LogLines(), 1);
        // The parser reports every undefined reference, so the line may be long, but nothing ever expands.
        EXPECT_EQ(Log().find("lollol"), std::string::npos);
        // A single expansion of the quadratic entity would put 50000 letters in a row, so a run of
        // 100 is enough to notice one.
        EXPECT_EQ(Log().find(std::string(100, 'a')), std::string::npos);
        // Also needed for the cases that are stored, where the file's text could have ended up in
        // the document or its .inf without an error.
        ExpectSecretNowhere(Now());
        if (!c.stored) {
            EXPECT_THAT(Log(), HasSubstr(FailedLine(zip, ProcessingErrorText)));
        }
    }
}

TEST_F(HostileInput, NetworkAddressesInADocumentAreNeverContacted)
{
    // Supplies addresses that lead to a local port and counts the connections made to it.
    ConnectionTrap trap;
    // One document for each way XML can name an outside resource: external subsets, general and
    // parameter entities, a stylesheet instruction, XInclude, and a namespace with a schema
    // location.
    const std::vector<std::string> documents = {
        Doc("36:20:1234", "", "<!DOCTYPE Doc SYSTEM \"" + trap.Url("evil.dtd") + "\">"),
        Doc("36:20:1234", "", "<!DOCTYPE Doc PUBLIC \"-//X//Y//EN\" \"" + trap.Url("public.dtd") + "\">"),
        Doc("36:20:1234", "&x;", "<!DOCTYPE Doc [<!ENTITY x SYSTEM \"" + trap.Url("entity") + "\">]>"),
        Doc("36:20:1234", "", "<!DOCTYPE Doc [<!ENTITY % p SYSTEM \"" + trap.Url("p.dtd") + "\"> %p;]>"),
        "<?xml-stylesheet type=\"text/xsl\" href=\"" + trap.Url("style.xsl") + "\"?>" + Doc("36:20:1234"),
        "<Doc kind=\"KV\" name=\"36:20:1234\" date=\"2003-02-01\" xmlns:xi=\"http://www.w3.org/2001/XInclude\">"
        "<xi:include href=\"" +
            trap.Url("include") + "\"/></Doc>",
        "<Doc xmlns=\"" + trap.Url("namespace") +
            "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
            " xsi:schemaLocation=\"" +
            trap.Url("ns") + " " + trap.Url("schema.xsd") + "\"/>",
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document);
        // The result is ignored on purpose: some of these documents can be filed and others not,
        // and only the connection count matters here.
        Load(Archive("net.zip", {{"doc.xml", document}}));
        EXPECT_EQ(trap.Connections(), 0);
    }
    // The information report runs the same transform over a stored document.
    for (const auto& document : documents) {
        const auto stored = AddFile("36/net.xml", document);
        // With no .inf beside the document, the report has to be produced from the document again
        // and cannot be read from an earlier result.
        fs::remove(Base() / "36/net.inf");
        // MessageOf is used here only to absorb an exception; its text is not checked.
        MessageOf([&] { engine->ShowInformation(stored); });
        EXPECT_EQ(trap.Connections(), 0) << document;
    }
    // The trap itself does see a connection.
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(trap.Port()));
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Reading 0 bytes means the other side has closed, so the count below is taken only after the
    // trap has handled this connection.
    char byte = 0;
    EXPECT_EQ(::read(client, &byte, 1), 0) << "closed at once";
    ::close(client);
    // Exactly one: the trap does count, so the zeros above mean something, and none of the
    // documents added a late connection.
    EXPECT_EQ(trap.Connections(), 1);
}

TEST_F(HostileInput, DocumentsInWindows1251AndUtf16AreFiledAsTheyCame)
{
    // Writes each 16-bit unit in the chosen byte order: U+0423 becomes 04 23 in big-endian and 23
    // 04 in little-endian, after an optional byte order mark.
    const auto utf16 = [](const std::u16string& text, bool bigEndian, bool mark) {
        std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char16_t c : text) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    };
    // The declaration says UTF-16 without a byte order, so the reader must find the order from the
    // mark or, without one, from the first bytes.
    const std::u16string declared16 = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Doc kind=\"KV\" "
                                      u"name=\"36:20:1234\" date=\"2003-02-01\">Участок</Doc>";
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        // "Участок" in windows-1251.
        {"windows-1251",
         Doc("36:20:1234", "\xD3\xF7\xE0\xF1\xF2\xEE\xEA", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>")},
        {"UTF-16LE with its mark", utf16(declared16, false, true)},
        {"UTF-16BE with its mark", utf16(declared16, true, true)},
        {"UTF-16LE without a mark", utf16(declared16, false, false)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Doc("36:20:1234", "Участок")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Base() / "36/36 20/36 20 1234");
        const auto zip = Archive("encoded.zip", {{"doc.xml", c.bytes}});
        const auto before = Now();
        EXPECT_TRUE(Load(zip)) << Log();
        EXPECT_EQ(Changes(before, Now()), Sorted(StoredFiles(1234)));
        EXPECT_EQ(ReadText(scratch / (StemOf(1234) + ".xml")), c.bytes) << "stored byte for byte";
        // The same UTF-8 text is expected for every encoding, which shows that the document was
        // decoded correctly although its own bytes are kept.
        EXPECT_THAT(ReadText(scratch / (StemOf(1234) + ".inf")), HasSubstr("Text=\"Участок\""));
    }
}

TEST_F(HostileInput, XmlItemsThatAreNotXmlAreLoggedAndNotStored)
{
    // The items are taken as documents because of their .xml name. The archive among them is
    // therefore not opened as a container, and the document inside it is not filed.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"an archive named .xml", ZipBytes({{"doc.xml", Doc("36:20:1234")}})},
        {"cut off", Doc("36:20:1234").substr(0, 30)},
        {"NUL bytes", std::string(64, '\0')},
        {"two roots", Doc("36:20:1234") + Doc("36:20:1234")},
        {"bytes that are not UTF-8", "<Doc kind=\"KV\" name=\"\xff\xfe\" date=\"2003-02-01\"/>"},
        {"an unknown encoding", Doc("36:20:1234", "", "<?xml version=\"1.0\" encoding=\"x-none\"?>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto zip = Archive("notxml.zip", {{"doc.xml", c.bytes}});
        const auto before = Now();
        // The archive itself is sound, so a bad document gives false and one log line where a
        // damaged archive would raise.
        EXPECT_FALSE(Load(zip));
        EXPECT_EQ(Changes(before, Now()), Tree{});
        EXPECT_EQ(LogLines(), 1);
        EXPECT_THAT(Log(), HasSubstr(FailedLine(zip, ProcessingErrorText)));
    }
}

TEST_F(HostileInput, InfoFilesThatAreNotLandexRaiseAndStayAsTheyAre)
{
    WriteText(scratch / "secret.txt", Secret);
    // Placed straight into the base without an import, so no .inf exists yet and each case can put
    // its own beside it.
    const auto document = AddFile("36/doc.xml", Doc("36:20:1234"));
    // The first three are well-formed XML with the wrong root: another name, a namespace, other
    // letter case. The rest fail to parse, and for them the test asks only that the message goes
    // on to a second line.
    const struct
    {
        const char* what;
        std::string inf;
        const char* message;
    } cases[] = {
        {"another root", "<NotLandex Version=\"1\"/>", "is not Landex"},
        {"Landex in a namespace", "<x:Landex xmlns:x=\"urn:x\" Version=\"1\"/>", "is not Landex"},
        {"Landex in small letters", "<landex Version=\"1\"/>", "is not Landex"},
        {"empty", "", "\r\n"},
        {"not XML", "PK\x03\x04", "\r\n"},
        {"an external entity",
         "<!DOCTYPE Landex [<!ENTITY x SYSTEM \"" + (scratch / "secret.txt").string() +
             "\">]><Landex Version=\"1\"><KVdocs><KV Name=\"&x;\"/></KVdocs></Landex>",
         "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(Base() / "36/doc.inf", c.inf);
        const auto before = Now();
        const auto message = MessageOf([&] { engine->ShowInformation(document); });
        // Dropping the last 4 characters, ".xml", and adding ".inf" gives the file the message
        // must name in quotes.
        EXPECT_THAT(message, HasSubstr("\"" + platform::ToUtf8(document.substr(0, document.size() - 4)) + ".inf\""));
        EXPECT_THAT(message, HasSubstr(c.message));
        EXPECT_THAT(message, Not(HasSubstr(Secret)));
        // The unusable .inf must not be replaced by a newly made one, even though the document
        // beside it is readable.
        EXPECT_EQ(Changes(before, Now()), Tree{});
    }
}

// ---- The base and the target ----

TEST_F(HostileInput, NamesThatAreNotUtf8WorkInMaskSearchExportAndInformation)
{
    // The bytes ff and fe cannot occur in UTF-8, so this name survives only if the engine carries
    // it through UTF-16 and back without loss.
    const std::string odd = "36 20 1234 \xff\xfe 01-02-2003";
    const std::string folder = "36/36 20/36 20 1234/";
    // Here both a folder and the file in it have such names, which tests going down into a folder
    // as well as opening a file.
    const std::string inner = "36 20 1234 \xfa/36 20 1234 \xfb.xml";
    WriteText(Base() / (folder + odd + ".xml"), Doc("36:20:1234"));
    WriteText(Base() / (folder + odd + ".zip"), "zip");
    WriteText(Base() / (folder + inner), Doc("36:20:1234"));
    const auto target = scratch / "target";
    fs::create_directories(target);
    engine->SetDestDirectory(platform::WideString(target.u16string()));
    engine->AddKind(dbiXML);
    engine->AddKind(dbiZIP);

    // Looks a row up by its entry, so the test does not depend on the order in which the search
    // returns files.
    const auto row = [&](const std::string& entry) {
        const auto found = Found();
        const auto at = std::find(found.begin(), found.end(), entry);
        EXPECT_NE(at, found.end()) << entry;
        return static_cast<int32_t>(at - found.begin());
    };
    engine->FindByMaskList(u"36 20 1234 *");
    ASSERT_EQ(Sorted(Found()), Sorted({folder + odd + ".xml", folder + inner}));
    const auto before = Now();
    engine->UpLoadMask(row(folder + odd + ".xml"), true);
    // One row of the mask search brings both files of that name, the .xml and the .zip, because
    // both kinds were added.
    EXPECT_EQ(Changes(before, Now()), Sorted({"+target/" + odd + ".xml", "+target/" + odd + ".zip"}));
    EXPECT_EQ(ReadText(target / (odd + ".xml")), Doc("36:20:1234"));

    // Emptied so that the folder export below is judged only by what it writes itself.
    fs::remove_all(target);
    fs::create_directories(target);
    engine->FindbyNumList(u"36 20");
    engine->UpLoad(row("36/36 20/36 20 1234"), true);
    Tree exported;
    for (const auto& entry : fs::directory_iterator(target))
        exported.push_back(entry.path().filename().string());
    // The file from the inner folder lands directly in the target: a folder row is exported flat,
    // without its sub-folders.
    EXPECT_EQ(Sorted(exported), Sorted({"36 20 1234 \xfb.xml", odd + ".xml", odd + ".zip"}));

    engine->FindByMaskList(u"36 20 1234 *");
    EXPECT_EQ(engine->ShowInformation(engine->GetFinedItems()[static_cast<size_t>(row(folder + odd + ".xml"))]),
              u"36:20:1234,,");
    // The report leaves its .inf beside the document, so a name that is not UTF-8 has to work for
    // writing too.
    EXPECT_TRUE(fs::exists(Base() / (folder + odd + ".inf")));
}

TEST_F(HostileInput, ABaseOrWorkingFolderUnderAFileStoresNothing)
{
    const auto file = scratch / "afile";
    WriteText(file, "a regular file");
    const auto zip = Archive("a.zip", {{"doc.xml", Doc("36:20:1234")}});
    const auto container = Archive("c.zip", {{"inner.zip", ZipBytes({{"doc.xml", Doc("36:20:1234")}})}});
    // The new Directory lies below a regular file, where no folder can be made. The settings must
    // be rewritten before the next engine is created.
    WriteText(scratch / "program/Landex.ini",
              "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" + (file / "base").string() + "\n");
    IDataBasePtr underFile(new TDataBase(ProgramFolder()));
    auto before = Now();
    // A document and a container take different routes to the base, and both must end in false
    // with the system's reason in the log.
    for (const auto& archive : {zip, container}) {
        EXPECT_FALSE(Load(archive, underFile.Get()));
        EXPECT_THAT(Log(), HasSubstr("Not a directory"));
    }
    // Searching a base that does not exist gives an empty list and no error, unlike a folder that
    // exists but cannot be read.
    underFile->FindbyNumList(u"");
    EXPECT_TRUE(underFile->GetFinedItems().empty());
    underFile->FindByMaskList(u"36 *");
    EXPECT_TRUE(underFile->GetFinedItems().empty());
    EXPECT_EQ(Changes(before, Now()), Tree{});

    // A TMPDIR that names no folder is passed over for /tmp, so the working folder is refused by the seam
    // as the system refuses a folder under a file.
    const auto temporary = scratch / "temporary";
    fs::create_directories(temporary);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    IDataBasePtr workUnderFile(new TDataBase(ProgramFolder()));
    before = Now();
    {
        const testsupport::SystemCallFaults fault(temporary, testsupport::FailingCall::MakeFolder, ENOTDIR);
        // LoadZip is called directly because the Load helper looks for a leftover working folder
        // under "tmp", not here. Without a working folder the import raises and does not just
        // return false.
        EXPECT_THAT(MessageOf([&] { workUnderFile->LoadZip(zip.u16string(), &log); }), HasSubstr("Not a directory"));
    }
    ::setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
    EXPECT_EQ(Changes(before, Now()), Tree{});
}

TEST_F(HostileInput, ATargetFolderThatVanishesBetweenRowsStopsTheExport)
{
    // Together with the document from SetUp this gives two numbers under 36:20, so the folder
    // search and the mask search find the two rows the test needs.
    Load(Archive("b.zip", {{"doc.xml", Doc("36:20:1234")}}));
    const auto target = scratch / "target";
    engine->SetDestDirectory(platform::WideString(target.u16string()));
    engine->AddKind(dbiXML);
    const struct
    {
        const char* what;
        std::u16string search;
        bool mask;
        const char16_t* message;
    } cases[] = {
        {"file rows", u"36 20 1234", false, platform::PathNotFoundText},
        {"folder rows", u"36 20", false, u"ошибка выгрузки"},
        {"mask rows", u"36 20 *", true, platform::PathNotFoundText},
    };
    for (const auto& c : cases) {
        for (const bool becomesAFile : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (becomesAFile ? ", target replaced by a file" : ", target removed"));
            fs::remove_all(target);
            fs::create_directories(target);
            if (c.mask)
                engine->FindByMaskList(c.search);
            else
                engine->FindbyNumList(c.search);
            // One row is exported before the target vanishes and another after it, so fewer than
            // two would leave the case untested.
            ASSERT_GE(engine->GetFinedItems().size(), 2u);
            const auto exportRow = [&](int32_t row) {
                c.mask ? engine->UpLoadMask(row, true) : engine->UpLoad(row, true);
            };
            exportRow(0);
            EXPECT_FALSE(fs::is_empty(target));
            fs::remove_all(target);
            if (becomesAFile)
                WriteText(target, "not a folder");
            // Taken after the target was removed or replaced, so only what the second export does
            // can show as a change.
            const auto before = Now();
            try {
                exportRow(1);
                ADD_FAILURE() << "nothing raised";
            } catch (const platform::Exception& e) {
                // The whole message is compared, not a part of it; a folder row gives the general
                // export text where the other rows name the missing path.
                EXPECT_EQ(e.Message(), c.message);
            }
            EXPECT_EQ(Changes(before, Now()), Tree{});
        }
    }
}

// A link planted where a folder of a number belongs, in a base another user can write, is refused with the
// path named, whatever level it is at: the archive is not loaded and nothing is written outside the base.
TEST_F(HostileInput, ALinkPlantedAtANumbersFolderIsRefused)
{
    const auto outside = scratch / "outside";
    const auto zip = Archive("a.zip", {{"doc.xml", Doc("36:20:1234")}});
    // These are the three folder levels of 36:20:1234, from the outermost to the one that holds
    // its files.
    for (const std::string level : {"36", "36/36 20", "36/36 20/36 20 1234"}) {
        SCOPED_TRACE(level);
        fs::remove_all(Base());
        fs::remove_all(outside);
        fs::create_directories(outside);
        // The levels above the link are made as real folders, so the link is the only thing that
        // can cause the refusal.
        fs::create_directories((Base() / level).parent_path());
        fs::create_directory_symlink(outside, Base() / level);
        const auto before = Now();

        EXPECT_FALSE(Load(zip));

        EXPECT_THAT(Log(), HasSubstr(std::string(platform::LinkInBaseText) + ": '" + (Base() / level).string() + "'"));
        EXPECT_EQ(Changes(before, Now()), Tree{});
        // Checked separately because Changes leaves folders out: an empty folder made through the
        // link would show only here.
        EXPECT_TRUE(fs::is_empty(outside));
    }
}

// A link planted at a stored name, to a file outside the base that holds the document or something else: the
// file outside is never written, and the document's own files are stored as files, its .xml beside the link
// when the link holds that name.
TEST_F(HostileInput, ALinkPlantedAtAStoredNameIsNeverWrittenThrough)
{
    const auto document = Doc("36:20:1234");
    const auto zip = Archive("a.zip", {{"doc.xml", document}});
    const auto stem = scratch / StemOf(1234);
    for (const std::string extension : {".xml", ".inf", ".zip"}) {
        // With the document's own bytes behind the link, a comparison that followed it would find
        // the document already stored; with other bytes it would find a different one.
        for (const auto& content : {document, std::string("outside")}) {
            SCOPED_TRACE(extension + " to " + content.substr(0, 7));
            fs::remove_all(Base() / "36/36 20/36 20 1234");
            fs::create_directories(stem.parent_path());
            const auto outside = scratch / "outside.txt";
            WriteText(outside, content);
            fs::create_symlink(outside, stem.string() + extension);

            EXPECT_TRUE(Load(zip)) << Log();

            EXPECT_EQ(ReadText(outside), content);
            // Only a link at the .xml name moves the whole set to a stem ending in " (2)". For
            // .inf and .zip the link gives way to a real file at the same stem.
            const bool beside = extension == ".xml";
            const auto stored = beside ? stem.string() + " (2)" : stem.string();
            for (const char* own : {".xml", ".inf", ".zip"})
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(stored + own))) << own;
            EXPECT_EQ(ReadText(stored + ".xml"), document);
        }
    }
}

// A link swapped in for a number's folder between the check of its levels and the store: the number's
// folder renamed to "moved" and a link to a folder outside put in its place, when the folder is opened.
class SwapAtOpen
{
public:
    // The hooked calls are installed before the swap is described. Until the body sets the folder,
    // the hook only forwards, because it does nothing for an empty folder.
    SwapAtOpen(const fs::path& folder, const fs::path& outside, int afterOpen) : scope_(Calls())
    {
        State() = {folder, outside, afterOpen, 0};
    }
    // Runs before scope_ is destroyed, so the hook is already inert while it is still installed.
    ~SwapAtOpen() { State() = {}; }
    SwapAtOpen(const SwapAtOpen&) = delete;
    SwapAtOpen& operator=(const SwapAtOpen&) = delete;

private:
    struct Swap
    {
        fs::path folder, outside;
        int afterOpen = 0, opened = 0;
    };
    // The hook captures nothing and reaches its data through this one static object, so only one
    // SwapAtOpen may exist at a time.
    static Swap& State()
    {
        static Swap swap;
        return swap;
    }
    static platform::SystemCalls Calls()
    {
        static const auto real = platform::RealSystemCalls();
        // A copy of the real table with only openat replaced; the real one is kept so the hook can
        // forward to it.
        auto calls = real;
        calls.openat = [](int folder, const char* path, int flags, mode_t mode) {
            // The real open comes first, so the caller's descriptor refers to the original folder
            // and keeps doing so after the rename below.
            const int fd = real.openat(folder, path, flags, mode);
            auto& swap = State();
            // Counts only successful opens of the folder by its bare name, with links refused. The
            // increment stands last, so other opens do not advance it, and the equality lets the
            // swap happen once: with afterOpen 2 the first open passes and the second triggers it.
            if (fd >= 0 && (flags & O_NOFOLLOW) && (flags & O_DIRECTORY) && !swap.folder.empty() &&
                swap.folder.filename() == path && ++swap.opened == swap.afterOpen) {
                fs::rename(swap.folder, swap.folder.parent_path() / "moved");
                fs::create_directory_symlink(swap.outside, swap.folder);
            }
            return fd;
        };
        return calls;
    }

    platform::ScopedSystemCalls scope_;
};

// Planted as the folder is checked, the link is seen before anything is stored: the archive is refused with
// the path named. Planted just after the check, the store still writes into the folder it opened. Either
// way nothing is written outside the base.
TEST_F(HostileInput, ALinkSwappedInBetweenTheCheckAndTheStoreIsNeverFollowed)
{
    const auto outside = scratch / "outside";
    const auto zip = Archive("a.zip", {{"doc.xml", Doc("36:20:1234")}});
    const auto number = Base() / "36" / "36 20" / "36 20 1234";
    const auto moved = number.parent_path() / "moved";
    const struct
    {
        const char* name;
        int afterOpen; // the level's opens: the check's, then the one just before the store
        bool refused;
    } cases[] = {{"at the check", 1, true}, {"after the check", 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the link and the "moved" folder of the previous case, which would make the
        // next rename or link fail.
        fs::remove_all(Base());
        fs::remove_all(outside);
        fs::create_directories(outside);
        // Declared outside the block so that the swap has ended, and the real calls are back,
        // before the results are examined.
        bool loaded = false;
        {
            const SwapAtOpen swap(number, outside, c.afterOpen);
            loaded = Load(zip);
        }
        // Proves that the hook fired. Without it the checks below could pass for an import that
        // met no link at all.
        ASSERT_TRUE(fs::is_symlink(number)) << "the link was not planted";
        EXPECT_TRUE(fs::is_empty(outside));
        EXPECT_EQ(loaded, !c.refused) << Log();
        if (c.refused) {
            EXPECT_THAT(Log(), HasSubstr(std::string(platform::LinkInBaseText) + ": '" + number.string() + "'"));
            EXPECT_TRUE(fs::is_empty(moved));
        } else {
            // The files went in through the descriptor opened before the swap, so they are found
            // under the folder's new name and not behind the link.
            EXPECT_FALSE(fs::is_empty(moved));
        }
    }
}

} // namespace
