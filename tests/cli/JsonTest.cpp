// --json: every line of standard output is one JSON object that a JSON parser reads, with the same
// members first for every command.
#include "CliFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace clitest {
namespace {

using JsonTest = FiledBaseTest;

// Each line is parsed on its own, so a stray message or an object broken over two lines raises and
// fails the calling test. ordered_json keeps members as they were written, where plain json would
// sort them by name, and the check of their order depends on that.
std::vector<nlohmann::ordered_json> Objects(const std::string& out)
{
    std::vector<nlohmann::ordered_json> objects;
    for (const auto& line : Lines(out)) {
        auto object = nlohmann::ordered_json::parse(line); // raises on anything that is not JSON
        EXPECT_TRUE(object.is_object()) << line;
        std::vector<std::string> keys;
        for (const auto& [key, value] : object.items())
            keys.push_back(key);
        // Only the leading five members are compared; others such as query, archive or reason may
        // follow them. The size is tested first because std::equal reads as many keys as there are
        // names in this list.
        const std::vector<std::string> first = {"path", "number", "date", "certification", "outcome"};
        EXPECT_TRUE(keys.size() >= first.size() && std::equal(first.begin(), first.end(), keys.begin())) << line;
        objects.push_back(std::move(object));
    }
    return objects;
}

TEST_F(JsonTest, SearchGivesEachDocumentWithItsDescription)
{
    for (const std::string command : {"search", "find"}) {
        SCOPED_TRACE(command);
        const auto result =
            program.Run({command, "--json", command == "search" ? "40 27 000000*" : "40:27:000000:171"});
        EXPECT_EQ(result.status, 0) << result.err;
        bool sawDocument = false;
        for (const auto& object : Objects(result.out)) {
            EXPECT_EQ(object["outcome"], "found");
            // The mask can match other documents too, so these are passed over; sawDocument then
            // makes sure the checks below ran at least once for each command.
            if (object["path"] != Building().string())
                continue;
            sawDocument = true;
            EXPECT_EQ(object["number"], "40:27:000000:171");
            EXPECT_EQ(object["date"], "2021-11-29");
            EXPECT_EQ(object["certification"], "99/2021/434436431");
        }
        EXPECT_TRUE(sawDocument) << result.out;
    }
}

// One entry is stored and the other, 99, finds nothing: that alone makes the status 1, and its
// object comes after the found ones. The path is present but null, as Objects requires the member.
TEST_F(JsonTest, SearchNamesTheEntriesThatFoundNothing)
{
    const auto result = program.Run({"find", "--json", "40:27:000000:171, 99"});
    EXPECT_EQ(result.status, 1);
    const auto objects = Objects(result.out);
    ASSERT_FALSE(objects.empty());
    EXPECT_EQ(objects.back()["outcome"], "not found");
    EXPECT_EQ(objects.back()["query"], "99");
    EXPECT_TRUE(objects.back()["path"].is_null());
}

TEST_F(JsonTest, InfoDescribesDocumentsAndSaysWhyOthersAreNot)
{
    // The quotes in the name must be escaped in the JSON; parsing undoes that, so the path and
    // reason are compared with the plain text.
    const auto notes = program.Work() / "notes \"quoted\".txt";
    testsupport::WriteText(notes, "not a document");
    const auto result = program.Run({"info", "--json", Building().string(), notes.string()});
    EXPECT_EQ(result.status, 1);
    const auto objects = Objects(result.out);
    // An ASSERT, since the lines below index both objects and must not run on a shorter vector.
    ASSERT_EQ(objects.size(), 2u) << result.out;
    EXPECT_EQ(objects[0]["outcome"], "described");
    EXPECT_EQ(objects[0]["number"], "40:27:000000:171");
    EXPECT_EQ(objects[1]["path"], notes.string());
    EXPECT_EQ(objects[1]["outcome"], "not a document");
    EXPECT_TRUE(objects[1]["number"].is_null());
    EXPECT_EQ(objects[1]["reason"], "notes \"quoted\".txt не является xml!");
}

// The archives are given good first, broken second, and the objects are expected in that order.
TEST_F(JsonTest, ImportGivesEachStoredDocumentAndEachFailure)
{
    const auto good = program.Work() / "good.zip";
    const auto broken = program.Work() / "broken.zip";
    WriteSampleArchive(SampleByFile("kpzu_v06_Kit-Angelov-kpzu06.xml"), good);
    testsupport::WriteText(broken, "not an archive");
    const auto result = program.Run({"import", "--json", good.string(), broken.string()});
    EXPECT_EQ(result.status, 1);
    const auto objects = Objects(result.out);
    ASSERT_EQ(objects.size(), 2u) << result.out;
    const auto& sample = SampleByFile("kpzu_v06_Kit-Angelov-kpzu06.xml");
    EXPECT_EQ(objects[0]["outcome"], "stored");
    EXPECT_EQ(objects[0]["number"], sample.number);
    EXPECT_EQ(objects[0]["date"], sample.certificationDate);
    EXPECT_EQ(objects[0]["archive"], good.string());
    // The path must name a file really on the disk; a null here would raise in get.
    EXPECT_TRUE(fs::exists(objects[0]["path"].get<std::string>()));
    EXPECT_EQ(objects[1]["outcome"], "failed");
    EXPECT_EQ(objects[1]["archive"], broken.string());
    EXPECT_FALSE(objects[1]["reason"].get<std::string>().empty());
    // The failure is still told on standard error, as without --json.
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
}

} // namespace
} // namespace clitest
