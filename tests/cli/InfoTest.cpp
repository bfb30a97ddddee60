// landex info prints the engine's information line of each stored document.
#include "CliFixture.h"

namespace clitest {
namespace {

using InfoTest = FiledBaseTest;

std::string InformationOf(const Sample& sample)
{
    return sample.number + "," + sample.certificationDate + "," + sample.certificationNumber;
}

TEST_F(InfoTest, OneLinePerDocumentWithNumberAndCertification)
{
    std::vector<std::string> arguments{"info"};
    std::vector<std::string> expected;
    for (const auto& document : documents)
        arguments.push_back(document.string());
    for (const auto* file : {"kvoks_v03_MikePodshivalov-building.xml", "kpoks_v04_MikePodshivalov-room.xml",
                             "kp_vidimus-v03_CodeInside-doc197264.xml", "kvzu_v07_MikePodshivalov-zu.xml",
                             "kpt_v10_Niakr1s-21-02-010103.xml"})
        expected.push_back(InformationOf(SampleByFile(file)));
    const auto result = program.Run(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(Lines(result.out), expected);
}

// What a lookup lists beside a document (its folder, description and archive) is passed over quietly; a file
// that should be a document and is not gets the engine's text, on standard error, so a pipe of info's output
// holds descriptions only.
TEST_F(InfoTest, CompanionsOfDocumentsArePassedOverAndOtherFilesTold)
{
    const auto archive = Building().parent_path() / (Building().stem().string() + ".ZIP");
    fs::rename(Building().parent_path() / (Building().stem().string() + ".zip"), archive);
    const auto description = Building().parent_path() / (Building().stem().string() + ".inf");
    const auto folder = Building().parent_path();
    const auto quiet =
        program.Run({"info", folder.string(), Building().string(), archive.string(), description.string()});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(Lines(quiet.out),
              std::vector<std::string>{InformationOf(SampleByFile("kvoks_v03_MikePodshivalov-building.xml"))});
    EXPECT_EQ(quiet.err, "");

    const auto notes = program.Work() / "notes.txt";
    testsupport::WriteText(notes, "not a document");
    const auto told = program.Run({"info", notes.string()});
    EXPECT_EQ(told.status, 1);
    EXPECT_EQ(told.err, "landex: " + notes.string() + ": notes.txt не является xml!\n");
}

TEST_F(InfoTest, FindPipedIntoInfoDescribesTheDocumentsOnly)
{
    const auto found = program.Run({"find", "40:27:000000:171"});
    ASSERT_EQ(Lines(found.out).size(), 2u) << found.out; // the document and its archive
    const auto piped = program.Run({"info", "-"}, found.out);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(Lines(piped.out),
              std::vector<std::string>{InformationOf(SampleByFile("kvoks_v03_MikePodshivalov-building.xml"))});
}

TEST_F(InfoTest, RelativePathsAreTakenFromTheCurrentFolder)
{
    // A bare file name, run in the document's folder: it reaches the engine absolute, so the
    // document-info file is made beside the document, not at the root.
    const auto result = program.RunIn(Building().parent_path(), {"info", Building().filename().string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(result.out),
              std::vector<std::string>{InformationOf(SampleByFile("kvoks_v03_MikePodshivalov-building.xml"))});
    EXPECT_TRUE(fs::exists(Building().parent_path() / (Building().stem().string() + ".inf")));
}

TEST_F(InfoTest, DashReadsThePathsASearchPrinted)
{
    for (const std::string null : {"", "--null"}) {
        SCOPED_TRACE(null);
        std::vector<std::string> search{"search", "40"};
        if (!null.empty())
            search.push_back(null);
        const auto found = program.Run(search);
        const auto piped = program.Run({"info", "-"}, found.out);
        EXPECT_EQ(piped.status, 0);
        std::vector<std::string> arguments{"info"};
        for (const auto& path : Lines(found.out, null.empty() ? '\n' : '\0'))
            arguments.push_back(path);
        EXPECT_EQ(arguments.size(), 4u);
        EXPECT_EQ(piped.out, program.Run(arguments).out);
    }
}

TEST_F(InfoTest, AFailingDocumentIsReportedAndTheOthersDescribed)
{
    const auto missing = program.Base() / "40" / "gone 01-01-2020.xml";
    const auto result = program.Run({"info", Building().string(), missing.string(), Room().string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Lines(result.out).size(), 2u) << result.out;
    ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_EQ(result.err.rfind("landex: " + missing.string() + ": ", 0), 0u) << result.err;
}

} // namespace
} // namespace clitest
