// landex grep: the documents of the base found by what they say, newest first, through the user's index.
#include "CliFixture.h"

namespace clitest {
namespace {

// The samples of the filed base, imported as a user would, so each has its document-info file.
class GrepTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::string> arguments = {"import", "--quiet"};
        for (const auto* file : {"kvoks_v03_MikePodshivalov-building.xml", "kpoks_v04_MikePodshivalov-room.xml",
                                 "kpt_v10_Niakr1s-21-02-010103.xml"}) {
            arguments.push_back((program.Work() / (std::string(file) + ".zip")).string());
            WriteSampleArchive(SampleByFile(file), arguments.back());
        }
        ASSERT_EQ(program.Run(arguments).status, 0);
        building = program.Base() / "40/40 27/40 27 000000/40 27 000000 171/40 27 000000 171 29-11-2021.xml";
        room = program.Base() / "40/40 27/40 27 040101/40 27 040101 253/40 27 040101 253 29-11-2021.xml";
        ASSERT_TRUE(fs::exists(building));
        ASSERT_TRUE(fs::exists(room));
    }

    const fs::path& Building() const { return building; }
    const fs::path& Room() const { return room; }

    LandexProgram program;
    fs::path building;
    fs::path room;
};

std::string PathsOf(std::initializer_list<const fs::path*> paths)
{
    std::string text;
    for (const auto* path : paths)
        text += path->string() + "\n";
    return text;
}

TEST_F(GrepTest, PrintsTheDocumentsThatMentionANumberNewestFirst)
{
    struct Case
    {
        std::vector<std::string> arguments;
        std::string out;
        int status;
    } const cases[] = {
        {{"grep", "40:27"}, PathsOf({&Building(), &Room()}), 0},
        {{"grep", "--field", "number", "40;27;040101;253"}, PathsOf({&Room()}), 0},
        // The block's room, and the building that stands on a parcel of the block.
        {{"grep", "--objects", "40:27:040101"},
         "40:27:000000:171\t" + Building().string() + "\n40:27:040101:253\t" + Room().string() + "\n",
         0},
        {{"grep", "--objects", "40:27:040101:296"}, "40:27:000000:171\t" + Building().string() + "\n", 0},
        {{"grep", "99:99"}, "", 1},
        {{"grep", "--field", "address", "40:27"}, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const auto result = program.Run(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err;
        // Building and room carry one date: the path orders them.
        EXPECT_EQ(result.out, c.out);
    }
}

// What the samples themselves say: their addresses, holders, categories and uses, and the numbers of a plan.
TEST_F(GrepTest, FindsTheSamplesByWhatTheySay)
{
    const auto plan = program.Base() / "21/21 02/21 02 010103/21 02 010103 08-02-2018.xml";
    ASSERT_TRUE(fs::exists(plan));
    struct Case
    {
        std::vector<std::string> arguments;
        std::string out;
    } const cases[] = {
        {{"grep", "обнинск"}, PathsOf({&Building(), &Room()})},
        {{"grep", "--field", "address", "ОБНИН"}, PathsOf({&Building(), &Room()})},
        {{"grep", "--field", "address", "новочебоксарск", "энергетиков"}, PathsOf({&plan})},
        {{"grep", "--field", "holder", "венталл"}, PathsOf({&Building(), &Room()})},
        {{"grep", "--field", "holder", "финсервис"}, PathsOf({&Building(), &Room()})},
        {{"grep", "--field", "category", "населенных"}, PathsOf({&plan})},
        {{"grep", "--field", "use", "уставной"}, PathsOf({&plan})},
        {{"grep", "--field", "use", "нежилое", "помещение"}, PathsOf({&Room()})},
        {{"grep", "21:02:010103:9"}, PathsOf({&plan})},
        {{"grep", "--field", "address", "венталл"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const auto result = program.Run(c.arguments);
        EXPECT_EQ(result.status, c.out.empty() ? 1 : 0) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

TEST_F(GrepTest, JsonNamesTheKindAndTheMatchedObjects)
{
    const auto result = program.Run({"grep", "--json", "21:02:010103"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(result.out).size(), 1u);
    EXPECT_NE(result.out.find("\"kind\":\"Кадастровый план территории\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"date\":\"2018-02-08\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"objects\":[{\"number\":\"21:02:010103\""), std::string::npos) << result.out;
}

// The certification and the object's value come from the index too, so a script needs no second reading.
TEST_F(GrepTest, JsonCarriesTheCertificationAndTheValue)
{
    const auto result = program.Run({"grep", "--json", "40:27:000000:171"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(Lines(result.out).size(), 1u) << result.out;
    for (const char* field :
         {"\"certificate\":\"99/2021/434436431\"", "\"certifiedBy\":\"ФГИС ЕГРН\"", "\"value\":396017341.79"}) {
        EXPECT_NE(result.out.find(field), std::string::npos) << field << "\n" << result.out;
    }
}

TEST_F(GrepTest, AnImportUpdatesTheIndexAndTheBasesJournal)
{
    ASSERT_EQ(program.Run({"grep", "40:27"}).status, 0);
    const auto archive = program.Work() / "zu.zip";
    WriteSampleArchive(SampleByFile("kvzu_v07_gbezyuk-doc14347518.xml"), archive);
    ASSERT_EQ(program.Run({"import", archive.string()}).status, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(program.Base() / ".landex.journal"), fs::directory_iterator()), 1);
    // The journal is the system's own: no listing of the base shows it.
    EXPECT_EQ(program.Run({"find"}).out.find("journal"), std::string::npos);
    EXPECT_EQ(program.Run({"search", "*"}).out.find("journal"), std::string::npos);
    const auto result = program.Run({"grep", "47:20:0835002:286"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(Lines(result.out).size(), 1u);
    // Read from the journal, not by a walk of the base.
    EXPECT_EQ(result.err, "");
}

TEST_F(GrepTest, AnIndexDeletedIsMadeAgainAndADocumentRemovedIsGone)
{
    ASSERT_EQ(program.Run({"grep", "40:27"}).out, PathsOf({&Building(), &Room()}));
    fs::remove_all(program.Work() / ".." / "cache");
    fs::remove(Building());
    EXPECT_EQ(program.Run({"grep", "40:27"}).out, PathsOf({&Room()}));
    fs::remove(Room());
    EXPECT_EQ(program.Run({"grep", "--rescan", "40:27"}).status, 1);
}

TEST_F(GrepTest, AnUnknownFieldIsAUsageError)
{
    const auto result = program.Run({"grep", "--field", "colour", "red"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
}

} // namespace
} // namespace clitest
