// What a base may hold that is not a stored document or a level folder: a link planted at any level, a FIFO
// or other special file, a name of the longest length. Lookup, mask search, export and information never follow
// a link, never open anything but a regular file (so never block), and stay linear on hostile input.
#include "TextStylesheet.h"
#include "ZipFixture.h"
#include "platform/Exception.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using testing::IsEmpty;

constexpr char Level3[] = "36/36 20/36 20 1";
constexpr char Stem[] = "36/36 20/36 20 1/36 20 1 01-02-2003";

class BaseEntries : public TextStylesheetEngine
{
protected:
    void SetUp() override
    {
        TextStylesheetEngine::SetUp();
        // Outside the base: what a planted link would lead to.
        WriteText(scratch / "outside/36 20 9 01-02-2003.xml", Doc("36:20:9", "secret"));
        WriteText(scratch / "outside/36 20 9 01-02-2003.zip", "secret");
        fs::create_directories(scratch / "target");
        engine->SetDestDirectory(platform::WideString((scratch / "target").u16string()));
        engine->AddKind(dbiXML);
        engine->AddKind(dbiZIP);
    }

    void Store()
    {
        WriteZip(scratch / "a.zip", {{"doc.xml", Doc("36:20:1", "stored")}});
        ASSERT_TRUE(engine->LoadZip((scratch / "a.zip").u16string(), nullptr));
    }

    // Every way a reader could reach the planted entry finds nothing of it, and the export copies none of it.
    void ExpectNeverReached(const std::vector<std::u16string>& numbers)
    {
        for (const auto& number : numbers) {
            engine->FindbyNumList(number);
            for (const auto& item : engine->GetFinedItems())
                EXPECT_EQ(platform::ToUtf8(item).find("36 20 9"), std::string::npos) << platform::ToUtf8(item);
            engine->FindByMaskList(number + u"*");
            for (const auto& item : engine->GetFinedItems())
                EXPECT_EQ(platform::ToUtf8(item).find("36 20 9"), std::string::npos) << platform::ToUtf8(item);
        }
        engine->FindbyNumList(u"");
        for (int i = 0; i < static_cast<int>(engine->GetFinedItems().size()); ++i)
            engine->UpLoad(i, true);
        engine->FindByMaskList(u"*");
        for (int i = 0; i < static_cast<int>(engine->GetFinedItems().size()); ++i)
            engine->UpLoadMask(i, true);
        for (const auto& entry : fs::directory_iterator(scratch / "target"))
            EXPECT_EQ(ReadText(entry.path()).find("secret"), std::string::npos) << entry.path();
    }
};

// A link where a level folder of the base would be, at each level.
class LinkAtALevel : public BaseEntries, public testing::WithParamInterface<const char*>
{
};

TEST_P(LinkAtALevel, IsNeverFollowed)
{
    Store();
    const fs::path level = Base() / GetParam();
    fs::create_directories(level.parent_path());
    fs::create_directory_symlink(scratch / "outside", level);
    ExpectNeverReached({u"36", u"36 20", u"36 20 9", u"36:20:9", level.filename().u16string()});
}

INSTANTIATE_TEST_SUITE_P(Levels, LinkAtALevel,
                         testing::Values("36 x", "36/36 20/36 20 9", "36/36 21", "36/36 20/36 20 1/36 20 1 2"));

TEST_F(BaseEntries, ALinkToAFileIsNeitherListedCopiedNorRead)
{
    Store();
    fs::create_symlink(scratch / "outside/36 20 9 01-02-2003.xml", Base() / Level3 / "36 20 9 01-02-2003.xml");
    fs::create_symlink(scratch / "outside/36 20 9 01-02-2003.zip", Base() / (std::string(Stem) + ".zip.link"));
    fs::remove(Base() / (std::string(Stem) + ".zip"));
    fs::create_symlink(scratch / "outside/36 20 9 01-02-2003.zip", Base() / (std::string(Stem) + ".zip"));
    ExpectNeverReached({u"36 20 1"});
    const auto link = (Base() / Level3 / "36 20 9 01-02-2003.xml").u16string();
    EXPECT_THROW(engine->ShowInformation(link), platform::Exception);
    engine->FindbyNumList(u"36 20 1");
    EXPECT_EQ(engine->GetFinedItems().size(), 2u) << "the stored document and its info file";
}

TEST_F(BaseEntries, AFifoIsNeverOpenedSoNothingBlocks)
{
    Store();
    // A FIFO in place of the document's archive, its info file, and as a document of its own.
    for (const char* name : {".zip", ".inf"}) {
        fs::remove(Base() / (std::string(Stem) + name));
        ASSERT_EQ(::mkfifo((Base() / (std::string(Stem) + name)).c_str(), 0644), 0);
    }
    const auto fifo = Base() / Level3 / "36 20 1 02-02-2003.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    engine->FindbyNumList(u"36 20 1");
    ASSERT_EQ(engine->GetFinedItems().size(), 1u) << "only the regular document is listed";
    engine->UpLoad(0, true);
    engine->UpLoadMask(0, true);
    EXPECT_EQ(ReadText(scratch / "target/36 20 1 01-02-2003.xml"), Doc("36:20:1", "stored"));
    EXPECT_FALSE(fs::exists(scratch / "target/36 20 1 01-02-2003.zip"));
    engine->FindbyNumList(u"36 20");
    engine->UpLoad(0, true);
    EXPECT_THROW(engine->ShowInformation((Base() / (std::string(Stem) + ".xml")).u16string()), platform::Exception)
        << "a FIFO as info file is neither read nor written";
    EXPECT_THROW(engine->ShowInformation(fifo.u16string()), platform::Exception);
}

// The longest name a file system allows is stored, found and exported like any other.
TEST_F(BaseEntries, ALevelNamedByTheLongestNameIsFound)
{
    const std::string parts = std::string(127, '1') + " " + std::string(127, '2');
    WriteText(Base() / std::string(127, '1') / parts / (parts.substr(0, 200) + ".xml"), "x");
    engine->FindbyNumList(platform::FromUtf8(parts));
    EXPECT_EQ(engine->GetFinedItems().size(), 1u);
    engine->FindbyNumList(platform::FromUtf8(parts + "3"));
    EXPECT_THAT(engine->GetFinedItems(), IsEmpty());
}

// Inputs whose cost once grew with the square of their parts: each gives its answer, nothing found.
struct HostileInputCase
{
    const char* name;
    const char16_t* piece;
    size_t times;
};

class HostileList : public BaseEntries, public testing::WithParamInterface<HostileInputCase>
{
};

TEST_P(HostileList, FindsNothingAndCostsLittle)
{
    Store();
    std::u16string text;
    for (size_t i = 0; i < GetParam().times; ++i)
        text += GetParam().piece;
    engine->FindbyNumList(text);
    EXPECT_THAT(engine->GetFinedItems(), IsEmpty());
    engine->FindByMaskList(u"36 " + text);
    EXPECT_THAT(engine->GetFinedItems(), IsEmpty());
    engine->FindByMaskList(text + u"*");
    EXPECT_THAT(engine->GetFinedItems(), IsEmpty());
}

const HostileInputCase HostileInputs[] = {
    {"TenThousandBlankSeparatedNumbers", u"36:20:1234567:89 ", 10000},
    {"AMegabyteOfBlankSeparatedDigits", u"3 ", 500000},
    {"TenThousandStars", u"* ", 10000},
    {"OneMegabyteToken", u"7", 1 << 20},
};

INSTANTIATE_TEST_SUITE_P(Inputs, HostileList, testing::ValuesIn(HostileInputs),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
