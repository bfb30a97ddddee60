/*
 * Builds archives in a scratch folder, opens them with the reader and checks the items, files and
 * error texts that come out. Items are addressed by an index from 0 in archive order, and an
 * archive must be opened before it is asked for any. A reader may be given a budget by pointer,
 * which then has to outlive it and bounds what extraction and copying may write. Errors are caught
 * by MessageOf and compared as text, and whole folder trees are compared through TreeOf, so that a
 * stray file fails a test as surely as a missing one.
 */
#include "FreeSpace.h"
#include "ZipFixture.h"

#include "platform/Cp866.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/ZipReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iconv.h>

namespace {

using namespace testsupport;
using platform::ZipReader;
using testing::HasSubstr;

// Links are tested before folders because is_directory follows a link and would report a link to a
// folder as a folder. The list is sorted, since the order of a directory walk is unspecified.
std::vector<std::string> TreeOf(const fs::path& root)
{
    std::vector<std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const auto relative = fs::relative(it->path(), root).string();
        out.push_back(it->is_symlink() ? relative + " -> link" : it->is_directory() ? relative + "/" : relative);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// An independent reference for the decoder: the same bytes go through the system's iconv.
std::u16string GlibcCp866(const std::string& bytes)
{
    // The byte order is named explicitly, as plain UTF-16 would put a byte order mark in front of
    // the text.
    iconv_t cd = iconv_open("UTF-16LE", "IBM866");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = bytes;
    std::u16string out(bytes.size() * 2, u'\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * 2;
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // outLeft counts unused bytes, two to a unit. One input byte gives a buffer of 2 units, or 4
    // bytes; after the conversion 2 bytes are left, and 2 - 1 leaves a length of 1.
    out.resize(out.size() - outLeft / 2);
    return out;
}

// ---- CP866 ----

TEST(Cp866, EveryByteDecodesAsTheSystemConverterDoes)
{
    // Starts at 1, so the zero byte is not compared.
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(platform::FromCp866(byte), GlibcCp866(byte)) << "byte " << b;
    }
}

TEST(Cp866, DecodesRussianNamesNotAsCp437)
{
    // The two code pages differ in these bytes: 0x82 is the letter В here but é in CP437.
    EXPECT_EQ(platform::FromCp866("\x82\xeb\xaf\xa8\xe1\xaa\xa0 \xf0\xf1.xml"), u"Выписка Ёё.xml");
}

// ---- Paths inside the target ----

TEST(SafeRelativePath, KeepsOnlyPathsBelowTheTarget)
{
    // An empty result means that the item is refused. Any component that is exactly .. is enough
    // for that, even in docs/../a.xml, which would end inside the target; a..b and c.. are
    // ordinary names. Backslashes count as separators, and a leading slash or a drive letter makes
    // a path absolute or foreign to the target.
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"a.xml", u"a.xml"},
        {u"docs/a.xml", u"docs/a.xml"},
        {u"docs\\a.xml", u"docs/a.xml"},
        {u"./docs//a.xml", u"docs/a.xml"},
        {u"docs/", u"docs"},
        {u"a..b/c..", u"a..b/c.."},
        {u"../a.xml", u""},
        {u"docs/../../a.xml", u""},
        {u"docs/../a.xml", u""},
        {u"..\\a.xml", u""},
        {u"/etc/a.xml", u""},
        {u"\\a.xml", u""},
        {u"C:/a.xml", u""},
        {u"c:a.xml", u""},
        {u"..", u""},
        {u"./", u""},
        {u"", u""},
    };
    for (const auto& [item, expected] : cases)
        EXPECT_EQ(platform::SafeRelativePath(item), expected) << platform::ToUtf8(item);
}

// ---- Opening ----

TEST(ZipReaderOpen, RaisesAClearErrorForWhatIsNotAZipArchive)
{
    ScratchDir dir;
    WriteText(dir / "plain.zip", "this is not an archive");
    WriteZip(dir / "good.zip", {{"a.xml", std::string(5000, 'x')}});
    auto bytes = ReadText(dir / "good.zip");
    // A ZIP archive keeps its central directory at the end, so the first half alone has lost the
    // list of items.
    WriteText(dir / "truncated.zip", bytes.substr(0, bytes.size() / 2));

    // No file is written for missing.zip, so the same wording has to cover an absent file.
    for (const char* name : {"plain.zip", "truncated.zip", "missing.zip"}) {
        ZipReader reader;
        const auto path = U16(dir / name);
        const auto message = MessageOf([&] { reader.Open(path); });
        EXPECT_THAT(message, HasSubstr("Cannot open '" + (dir / name).string() + "' as a ZIP archive: ")) << name;
    }
}

TEST(ZipReaderOpen, TheOpenArchiveStaysCopyable)
{
    ScratchDir dir;
    WriteZip(dir / "a.zip", {{"a.xml", "<a/>"}});
    ZipReader reader;
    reader.Open(U16(dir / "a.zip"));
    // The copy is made while the reader still holds the archive, and the count afterwards shows
    // that the reader is still usable.
    platform::CopyFile(U16(dir / "a.zip"), U16(dir / "copy.zip"), true);
    EXPECT_EQ(ReadText(dir / "copy.zip"), ReadText(dir / "a.zip"));
    EXPECT_EQ(reader.ItemCount(), 1u);
}

TEST(ZipReaderOpen, AnEmptyArchiveHasNoItems)
{
    ScratchDir dir;
    WriteZip(dir / "empty.zip", {});
    ZipReader reader;
    reader.Open(U16(dir / "empty.zip"));
    EXPECT_EQ(reader.ItemCount(), 0u);
}

// ---- Items ----

TEST(ZipReaderItems, CountAndPathsInItemOrderWithFolders)
{
    ScratchDir dir;
    WriteZip(dir / "a.zip", {Folder("docs/"), {"docs/a.xml", "<a/>"}, {"b.sig", "s"}});
    ZipReader reader;
    reader.Open(U16(dir / "a.zip"));
    // A folder is an item of its own and keeps its trailing slash. With three items the last index
    // is 2, so 3 is the first that must raise.
    ASSERT_EQ(reader.ItemCount(), 3u);
    EXPECT_EQ(reader.ItemPath(0), u"docs/");
    EXPECT_EQ(reader.ItemPath(1), u"docs/a.xml");
    EXPECT_EQ(reader.ItemPath(2), u"b.sig");
    EXPECT_THAT(MessageOf([&] { reader.ItemPath(3); }), HasSubstr("has no item 3"));
}

TEST(ZipReaderItems, NamesAreUtf8WhenFlaggedElseCp866)
{
    ScratchDir dir;
    // The fourth field, when true, stores the name without the UTF-8 flag. The first two items
    // then hold different bytes but must read as the same name, while plain.xml is ASCII and reads
    // alike either way.
    WriteZip(dir / "a.zip", {
                                {"Выписка.xml", "1"},                                         // flagged UTF-8
                                {"\x82\xeb\xaf\xa8\xe1\xaa\xa0.xml", "2", {}, true},          // legacy CP866
                                {"\x8f\xab\xa0\xad/\xaa\xa0\xe0\xe2\xa0.zip", "3", {}, true}, // "План/карта.zip"
                                {"plain.xml", "4", {}, true},
                            });
    ZipReader reader;
    reader.Open(U16(dir / "a.zip"));
    EXPECT_EQ(reader.ItemPath(0), u"Выписка.xml");
    EXPECT_EQ(reader.ItemPath(1), u"Выписка.xml");
    EXPECT_EQ(reader.ItemPath(2), u"План/карта.zip");
    EXPECT_EQ(reader.ItemPath(3), u"plain.xml");
}

TEST(ZipReaderItems, ExtractItemGivesTheWholeContent)
{
    ScratchDir dir;
    // The numbers run on through 588890 bytes, so a block lost, repeated or swapped between reads
    // would change the text.
    std::string big;
    for (int i = 0; i < 100000; ++i)
        big += std::to_string(i) + ";";
    WriteZip(dir / "a.zip", {{"big.xml", big}, {"empty.xml", ""}});
    ZipReader reader;
    reader.Open(U16(dir / "a.zip"));
    EXPECT_EQ(reader.ExtractItem(0), big);
    EXPECT_EQ(reader.ExtractItem(1), "");
}

TEST(ZipReaderItems, EncryptedLinkAndDamagedItemsRaiseNamingArchiveAndItem)
{
    ScratchDir dir;
    const auto archive = (dir / "bad.zip").string();
    const std::string payload(20000, 'q');
    WriteZip(dir / "bad.zip", {Link("link.xml", "/etc/passwd"), {"damaged.xml", payload}});
    // Flip bytes in the middle of the compressed data of the second item.
    auto bytes = ReadText(dir / "bad.zip");
    // The first occurrence of the name is in the item's own header, just before its data; the
    // central directory repeats it later. Going 10 bytes past the name lands in the compressed
    // data.
    const auto at = bytes.find("damaged.xml") + std::string("damaged.xml").size() + 10;
    // Inverting a byte is sure to change it. The central directory stays intact, so the archive
    // still opens and the damage is found only on extraction.
    for (size_t i = at; i < at + 8; ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    WriteText(dir / "bad.zip", bytes);

    ZipReader reader;
    reader.Open(U16(dir / "bad.zip"));
    EXPECT_EQ(MessageOf([&] { reader.ExtractItem(0); }),
              "Item 'link.xml' of archive '" + archive + "' is a symbolic link");
    EXPECT_THAT(MessageOf([&] { reader.ExtractItem(1); }),
                HasSubstr("Item 'damaged.xml' of archive '" + archive + "' is damaged: "));

    // Support for AES depends on how libzip was built, so this part runs only where such an
    // archive can be made.
    if (zip_encryption_method_supported(ZIP_EM_AES_256, 1)) {
        WriteZip(dir / "secret.zip", {{"a.xml", "<secret/>", {}, false, true}});
        ZipReader secret;
        secret.Open(U16(dir / "secret.zip"));
        const auto message = MessageOf([&] { secret.ExtractItem(0); });
        EXPECT_EQ(message, "Item 'a.xml' of archive '" + (dir / "secret.zip").string() + "' is encrypted");
        const auto out = dir / "out";
        EXPECT_EQ(MessageOf([&] { secret.ExtractAll(U16(out)); }), message);
    }
}

// ---- Extract all ----

TEST(ZipReaderExtractAll, WritesFilesAndFoldersReplacingExistingFiles)
{
    ScratchDir dir;
    WriteZip(dir / "a.zip", {Folder("empty/"), {"docs/sub/a.xml", "<a/>"}, {"b.txt", "new"}});
    const auto out = dir / "out";
    // The old text is longer than the new one, so a file overwritten without being cut would keep
    // a tail of it.
    WriteText(out / "b.txt", "old and longer");
    ZipReader reader;
    reader.Open(U16(dir / "a.zip"));
    reader.ExtractAll(U16(out));
    EXPECT_EQ(TreeOf(out), (std::vector<std::string>{"b.txt", "docs/", "docs/sub/", "docs/sub/a.xml", "empty/"}));
    EXPECT_EQ(ReadText(out / "docs/sub/a.xml"), "<a/>");
    EXPECT_EQ(ReadText(out / "b.txt"), "new");
}

TEST(ZipReaderExtractAll, NeverWritesOutsideTheTargetNorCreatesLinks)
{
    ScratchDir dir;
    WriteZip(dir / "hostile.zip", {
                                      {"../escape1.txt", "x"},
                                      {"docs/../../escape2.txt", "x"},
                                      {"..\\escape3.txt", "x"},
                                      {(dir / "escape4.txt").string(), "x"},
                                      {"C:/escape5.txt", "x"},
                                      Link("passwd", "/etc/passwd"),
                                      Link("up", ".."),
                                      {"kept.txt", "ok"},
                                  });
    // The target lies two levels down so that an escape would land inside the scratch folder and
    // be seen: ../escape1.txt would appear in sub/. The unacceptable items are passed over without
    // an error, and kept.txt is still written.
    const auto out = dir / "sub" / "out";
    ZipReader reader;
    reader.Open(U16(dir / "hostile.zip"));
    reader.ExtractAll(U16(out));
    EXPECT_EQ(TreeOf(dir.path()), (std::vector<std::string>{"hostile.zip", "sub/", "sub/out/", "sub/out/kept.txt"}));
}

TEST(ZipReaderExtractAll, UtfAndCp866NamesBecomeUtf8FileNames)
{
    ScratchDir dir;
    WriteZip(dir / "a.zip", {{"\x8f\xab\xa0\xad/\xaa\xa0\xe0\xe2\xa0.zip", "3", {}, true}, {"Выписка.xml", "1"}});
    ZipReader reader;
    reader.Open(U16(dir / "a.zip"));
    reader.ExtractAll(U16(dir / "out"));
    EXPECT_EQ(TreeOf(dir / "out"), (std::vector<std::string>{"Выписка.xml", "План/", "План/карта.zip"}));
}

TEST(ZipReaderExtractAll, AnItemUnderAFileRaisesAndLeavesNoTemporaryFile)
{
    ScratchDir dir;
    // The first item makes a a file, so the second cannot have a folder of that name to go into.
    WriteZip(dir / "a.zip", {{"a", "file"}, {"a/b.txt", "under a file"}});
    ZipReader reader;
    reader.Open(U16(dir / "a.zip"));
    EXPECT_NE(MessageOf([&] { reader.ExtractAll(U16(dir / "out")); }), "(nothing raised)");
    // What was extracted before the error stays in place.
    EXPECT_EQ(TreeOf(dir / "out"), std::vector<std::string>{"a"});
}

// ---- The extracted-total bound ----

TEST(ZipReaderBudget, StopsAnItemPastTheBoundWhateverItDeclares)
{
    ScratchDir dir;
    const auto archive = (dir / "bomb.zip").string();
    WriteZip(dir / "bomb.zip", {{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(1200, 'b')}});
    const std::string passed = "takes the extracted data past the limit of ";

    // The bound is for each item: many items of a container, together far past it, are all extracted.
    platform::ExtractBudget budget(1000);
    ZipReader reader(&budget);
    reader.Open(U16(dir / "bomb.zip"));
    EXPECT_EQ(reader.ExtractItem(0).size(), 600u);
    EXPECT_EQ(reader.ExtractItem(0).size(), 600u);
    EXPECT_THAT(MessageOf([&] { reader.ExtractItem(1); }),
                HasSubstr("Item 'b.bin' of archive '" + archive + "' " + passed));

    platform::ExtractBudget small(1000);
    ZipReader all(&small);
    all.Open(U16(dir / "bomb.zip"));
    EXPECT_THAT(MessageOf([&] { all.ExtractAll(U16(dir / "out")); }), HasSubstr(passed));
    // The item that fits is kept, and the one that was stopped leaves no partial file.
    EXPECT_EQ(TreeOf(dir / "out"), std::vector<std::string>{"a.bin"});

    EXPECT_EQ(platform::MaxExtractedBytes, uint64_t{4} << 30);
}

// A ZIP bomb inflates far more than any document compresses: stopped by its ratio, long before the bound.
TEST(ZipReaderBudget, StopsAnItemThatInflatesPastTheRatio)
{
    ScratchDir dir;
    // Deflate shrinks zeros by roughly a thousand times, well past the 400 allowed. Both items are
    // that uniform; only the one larger than RatioFloorBytes is stopped, since below that size the
    // ratio is not held against an item.
    const auto zeros = std::string(platform::RatioFloorBytes + (1 << 20), '\0');
    WriteZip(dir / "bomb.zip", {{"zeros.bin", zeros}, {"small.bin", std::string(1 << 20, '\0')}});
    ZipReader reader;
    reader.Open(U16(dir / "bomb.zip"));
    EXPECT_THAT(MessageOf([&] { reader.ExtractItem(0); }), HasSubstr("inflates more than 400 times"));
    EXPECT_EQ(reader.ExtractItem(1).size(), size_t{1} << 20) << "a small item may be as uniform as it likes";
}

// The disk the extraction writes to keeps a margin free; the check is forced through the system-call seam.
TEST(ZipReaderBudget, StopsBeforeTheWatchedDiskFillsUp)
{
    ScratchDir dir;
    WriteZip(dir / "plans.zip", {{"a.bin", std::string(300000, 'a')}, {"b.bin", std::string(300000, 'b')}});
    // There is room for 400000 bytes above the margin, so the first item of 300000 passes. With
    // the room then set to 100000, the second would cut into the margin.
    FreeSpace disk(platform::FreeSpaceMargin + 400000);
    // The total bound is left at its maximum, so only the free space of the watched folder can
    // stop an item here.
    platform::ExtractBudget budget(platform::MaxExtractedBytes, dir.u16());
    ZipReader reader(&budget);
    reader.Open(U16(dir / "plans.zip"));
    EXPECT_EQ(reader.ExtractItem(0).size(), 300000u);
    disk.Set(platform::FreeSpaceMargin + 100000);
    EXPECT_THAT(MessageOf([&] { reader.ExtractItem(1); }), HasSubstr("would leave less than 256 MiB free"));
}

// ---- A copy of some items ----

// Bytes that do not compress, so that what is copied is what is charged.
std::string Noise(size_t size, unsigned seed)
{
    std::string out(size, '\0');
    // The same seed gives the same bytes on every run, and unsigned overflow simply wraps. The
    // byte is taken from bit 16 upwards because the low bits of such a generator repeat after a
    // short period.
    for (auto& c : out) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return out;
}

TEST(ZipReaderCopy, HoldsTheChosenItemsAndChargesWhatItWrites)
{
    ScratchDir dir;
    const auto a = Noise(300000, 1), c = std::string(100000, 'c');
    WriteZip(dir / "in.zip", {{"a.bin", a}, {"b.bin", Noise(1000, 2)}, {"c/c.txt", c}});
    FreeSpace disk(platform::FreeSpaceMargin + 400000);
    platform::ExtractBudget budget(platform::MaxExtractedBytes, dir.u16());
    ZipReader reader(&budget);
    reader.Open(U16(dir / "in.zip"));
    // The copy follows the order of the indexes given, not that of the archive, so c/c.txt comes
    // first.
    reader.CopyItemsTo({2, 0}, U16(dir / "out.zip"));
    EXPECT_EQ(ZipItems(dir / "out.zip"),
              (std::vector<std::pair<std::string, std::string>>{{"c/c.txt", c}, {"a.bin", a}}));
    EXPECT_GE(budget.Used(), a.size()) << "the compressed bytes are charged, not inflated again";
    // The noise costs about its full 300000 bytes, while the uniform 100000 shrink to very little.
    // A total below 400000 therefore shows that the inflated size was not what was charged.
    EXPECT_LT(budget.Used(), a.size() + c.size());

    // Past the disk's margin nothing is written.
    disk.Set(platform::FreeSpaceMargin + 100000);
    // Item 0 needs about 300000 bytes where 100000 are free above the margin. The message names
    // the source archive and the item, not the target.
    EXPECT_THAT(
        MessageOf([&] { reader.CopyItemsTo({0}, U16(dir / "full.zip")); }),
        HasSubstr("Item 'a.bin' of archive '" + (dir / "in.zip").string() + "' would leave less than 256 MiB free"));
    EXPECT_FALSE(fs::exists(dir / "full.zip"));
    // A target that cannot be made raises naming it.
    EXPECT_THAT(MessageOf([&] { reader.CopyItemsTo({1}, U16(dir / "in.zip" / "x.zip")); }), HasSubstr("x.zip"));
}

} // namespace
