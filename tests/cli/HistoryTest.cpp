// landex history and landex diff on a base holding two extracts of one building, the later with another area
// and cadastral value, and the plan of a block that lists its parcels.
#include "CliFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace clitest {
namespace {

// Replaces every occurrence from left to right. The search goes on after the inserted text, so a
// replacement that contains the searched text is not replaced again. The searched text must not be
// empty, or the loop would never end; text that is not found leaves the document unchanged without
// a word.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Adds a second extract of the building to the filed base, so the number has an older and a newer
// document that differ in known amounts.
class History : public FiledBaseTest
{
protected:
    void SetUp() override
    {
        // The base has to be filed first, because the later extract is made from the building's
        // stored document.
        FiledBaseTest::SetUp();
        // The same building a few months later: another date, area and value; the address re-wrapped only.
        auto later = testsupport::ReadText(Building());
        // The date stands in the document in two notations, and both are changed so that they
        // agree.
        later = Replaced(later, "2021-11-29", "2022-03-01");
        later = Replaced(later, "29.11.2021", "01.03.2022");
        // The area grows by 36400 - 36328.5 = 71.5, and the value below by a tenth: 396017341.79 ×
        // 1.1 = 435619075.97 when rounded. The tests expect "+71.5" and "+10 %".
        later = Replaced(later, "<Area>36328.5</Area>", "<Area>36400</Area>");
        later = Replaced(later, "Value=\"396017341.79\"", "Value=\"435619075.97\"");
        // Written straight into the building's own folder, under a name with the number and the
        // new date, without an import.
        later_ = Building().parent_path() / "40 27 000000 171 01-03-2022.xml";
        testsupport::WriteText(later_, later);
    }

    // The variable is set in the test's own process for the program to inherit, and removed after
    // the run so that later runs print English again. It is removed, not put back to an earlier
    // value.
    RunResult RunRussian(const std::vector<std::string>& arguments) const
    {
        ::setenv("LANGUAGE", "ru", 1);
        auto result = program.Run(arguments);
        ::unsetenv("LANGUAGE");
        return result;
    }

    fs::path later_;
};

TEST_F(History, ListsTheObjectsDocumentsOldestFirstWithWhatChanged)
{
    const auto result = RunRussian({"history", "40:27:000000:171"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The first document has nothing before it to differ from, so the indented changes stand only
    // under the second.
    EXPECT_EQ(Lines(result.out),
              (std::vector<std::string>{"29.11.2021 выписка: " + Building().string(),
                                        "01.03.2022 выписка: " + later_.string(),
                                        "    Площадь: 36 328,5 → 36 400 кв. м (+71,5)",
                                        "    Кадастровая стоимость: 396 017 341,79 → 435 619 075,97 руб. (+10 %)"}));
}

TEST_F(History, AnObjectListedOnlyInAPlanHasThePlan)
{
    // The parcel is found through the plan that lists it; a number of the same block that the plan
    // does not list ends with status 1.
    const auto result = program.Run({"history", "--json", "21:02:010103:5"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\"kind\":\"cadastral plan of a territory\""), std::string::npos) << result.out;
    EXPECT_EQ(program.Run({"history", "21:02:010103:999999"}).status, 1);
}

TEST_F(History, DiffOfTheTwoNewestOrOfTwoPaths)
{
    // A number stands for its two newest documents, compared from older to newer, so it must print
    // the same as the two paths given in that order.
    for (const auto& arguments : {std::vector<std::string>{"diff", "40:27:000000:171"},
                                  std::vector<std::string>{"diff", Building().string(), later_.string()}}) {
        const auto result = program.Run(arguments);
        // Status 1 means that differences were found, 0 that there are none, and 2 that nothing
        // could be compared.
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_EQ(Lines(result.out),
                  (std::vector<std::string>{"Area: 36,328.5 → 36,400 sq. m (+71.5)",
                                            "Cadastral value: 396,017,341.79 → 435,619,075.97 RUB (+10 %)"}));
    }
    const auto same = program.Run({"diff", Building().string(), Building().string()});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out, "");
}

TEST_F(History, DiffJsonRecordsCarryTheNumbers)
{
    const auto result = program.Run({"diff", "--json", Building().string(), later_.string()});
    ASSERT_EQ(result.status, 1) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 2u);
    // The line is cut before the percentage, so its exact digits are not checked. The numbers are
    // plain, without the grouping used in the printed text.
    EXPECT_EQ(lines[0].substr(0, lines[0].find(",\"percent\"")),
              "{\"field\":\"area\",\"kind\":\"changed\",\"old\":36328.5,\"new\":36400,\"delta\":71.5");
}

TEST_F(History, TheCardOfTheOlderExtractNamesTheNewerOne)
{
    const auto older = program.Run({"card", "--html", Building().string()});
    ASSERT_EQ(older.status, 0) << older.err;
    EXPECT_NE(older.out.find("Есть более новый документ этого объекта от 01.03.2022."), std::string::npos);
    const auto newer = program.Run({"card", "--html", later_.string()});
    // Searched without the date, so a notice naming any date would fail the test.
    EXPECT_EQ(newer.out.find("Есть более новый документ"), std::string::npos);
}

// A build made without GDAL (the Windows one) compares all but the boundaries, says so, and a note is no change.
TEST_F(History, WithoutTheGisModuleTheBoundariesAreSaidNotCompared)
{
    fs::remove(program.Folder() / "LandexGdal.so");
    const std::string note = "Boundaries not compared: this build of the program has no geometry module (GDAL)";
    const auto changed = program.Run({"diff", Building().string(), later_.string()});
    EXPECT_EQ(changed.status, 1) << changed.err;
    // The note follows the real changes.
    EXPECT_EQ(Lines(changed.out),
              (std::vector<std::string>{"Area: 36,328.5 → 36,400 sq. m (+71.5)",
                                        "Cadastral value: 396,017,341.79 → 435,619,075.97 RUB (+10 %)", note}));
    const auto same = program.Run({"diff", "--json", Building().string(), Building().string()});
    EXPECT_EQ(same.status, 0) << same.err;
    // The expected beginning is 41 characters long; what follows it in the record is not checked.
    EXPECT_EQ(LastLine(same.out).substr(0, 41), "{\"field\":\"boundary\",\"kind\":\"not_compared\"");
    const auto history = RunRussian({"history", "40:27:000000:171"});
    EXPECT_EQ(history.status, 0) << history.err;
    // In a history the note is indented like a change, under the later document.
    EXPECT_EQ(LastLine(history.out),
              "    Границы не сравнивались: эта сборка программы не содержит модуля геометрии (GDAL)");
}

// Status 2 keeps these cases apart from status 1, which a script would read as a difference found.
TEST_F(History, DiffThatCannotCompareIsAUsageError)
{
    EXPECT_EQ(program.Run({"diff", "40:27:040101:253"}).status, 2); // one document only
    EXPECT_EQ(program.Run({"diff", Building().string(), (program.Work() / "gone.xml").string()}).status, 2);
    EXPECT_EQ(program.Run({"diff", "a", "b", "c"}).status, 2);
}

} // namespace
} // namespace clitest
