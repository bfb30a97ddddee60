// landex export copies what a lookup or mask search finds into a folder, reporting every failure.
#include "CliFixture.h"

#include <algorithm>

namespace clitest {
namespace {

// The tests search the filed base and then check three things against each other: the names left
// in the target folder, the lines the program prints, and its exit status.
class ExportTest : public FiledBaseTest
{
protected:
    void SetUp() override
    {
        FiledBaseTest::SetUp();
        // Export does not make a missing target folder (the last test here checks that), so it has
        // to exist before a run.
        fs::create_directories(Target());
    }

    fs::path Target() const { return program.Work() / "out"; }

    // Lists the top level only, folders included. A directory iterator promises no order, so the
    // names are sorted, and the lists compared with them must be in sorted order too.
    std::vector<std::string> Copied() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Target()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Only the last extension is swapped: a document ending in "29-11-2021.xml" with ".zip" gives
    // "29-11-2021.zip", the name expected for its archive.
    static std::string Named(const fs::path& document, const char* extension)
    {
        return document.stem().string() + extension;
    }
};

TEST_F(ExportTest, MaskExportCopiesTheKindsGiven)
{
    struct KindCase
    {
        std::vector<std::string> flags;
        std::vector<const char*> extensions;
    };
    // No flag must give the same result as both flags together.
    const KindCase cases[] = {
        {{}, {".xml", ".zip"}},
        {{"--xml"}, {".xml"}},
        {{"--zip"}, {".zip"}},
        {{"--xml", "--zip"}, {".xml", ".zip"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.flags));
        // Export refuses to overwrite, so copies left by one case would make the next one fail.
        fs::remove_all(Target());
        fs::create_directories(Target());
        std::vector<std::string> arguments{"export", "--to", Target().string(), "--mask", "40 27*"};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        const auto result = program.Run(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        std::vector<std::string> expected;
        // Two documents are matched, so one kind gives two names and both kinds give four.
        for (const auto* extension : c.extensions)
            for (const auto& document : {Building(), Room()})
                expected.push_back(Named(document, extension));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Copied(), expected);
        const auto lines = Lines(result.out);
        // One line for each document and the summary. The count stays at 2 records even when four
        // files are copied.
        ASSERT_EQ(lines.size(), 3u) << result.out;
        EXPECT_EQ(lines.back(), "Выгружено записей: 2, с ошибкой: 0.");
    }
}

TEST_F(ExportTest, MaskExportReportsAClashAndGoesOn)
{
    // A folder in the way of the building's document: its copy fails, the room is still exported.
    fs::create_directories(Target() / Named(Building(), ".xml"));
    const auto result = program.Run({"export", "--to", Target().string(), "--mask", "40 27*"});
    EXPECT_EQ(result.status, 1);
    ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
    // Searching backwards from position 0 can only match at the start, so this checks the line's
    // prefix. The error names the source document, not the copy.
    EXPECT_EQ(result.err.rfind("landex: " + Building().string() + ": ", 0), 0u) << result.err;
    EXPECT_NE(result.out.find("Выгружено: " + Room().string() + "\n"), std::string::npos) << result.out;
    EXPECT_EQ(LastLine(result.out), "Выгружено записей: 1, с ошибкой: 1.");
    EXPECT_TRUE(fs::is_regular_file(Target() / Named(Room(), ".xml")));
    EXPECT_TRUE(fs::is_regular_file(Target() / Named(Room(), ".zip")));
}

TEST_F(ExportTest, NumberExportCopiesFilesAsListedAndRefusesToOverwrite)
{
    // The lookup of the building's number lists its stored files; each is copied as it is.
    const std::vector<std::string> arguments{"export", "--to", Target().string(), "--number", "40:27:000000:171"};
    const auto first = program.Run(arguments);
    EXPECT_EQ(first.status, 0) << first.err;
    // Already in sorted order, since ".xml" comes before ".zip".
    EXPECT_EQ(Copied(), (std::vector<std::string>{Named(Building(), ".xml"), Named(Building(), ".zip")}));

    const auto second = program.Run(arguments);
    EXPECT_EQ(second.status, 1);
    const auto errors = Lines(second.err);
    ASSERT_EQ(errors.size(), 2u) << second.err;
    for (const auto& error : errors)
        EXPECT_NE(error.find("The specified file already exists"), std::string::npos) << error;
    // An export by number counts files, so the building's two refused files are two errors; the
    // mask export counts a document with both its files once.
    EXPECT_EQ(LastLine(second.out), "Выгружено записей: 0, с ошибкой: 2.");
}

TEST_F(ExportTest, NumberExportOfFoldersCopiesTheirTreesByKind)
{
    const auto result =
        program.Run({"export", "--to", Target().string(), "--xml", "--number", "40:27", "40:11:000000"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The first folder gives the building and the room, the second the third document. The copies
    // lie side by side in the target, without their source folders.
    std::vector<std::string> expected{Named(Building(), ".xml"), Named(Room(), ".xml"), Named(documents[2], ".xml")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Copied(), expected);
}

TEST_F(ExportTest, MissingTargetFolderIsOneError)
{
    const auto missing = program.Work() / "none";
    const auto result = program.Run({"export", "--to", missing.string(), "--mask", "40"});
    EXPECT_EQ(result.status, 1);
    // Not even the summary is printed, and the folder is not made.
    EXPECT_EQ(result.out, "");
    ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find(missing.string()), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(missing));
}

} // namespace
} // namespace clitest
