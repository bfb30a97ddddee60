// The program's surface: usage errors, help, version, a missing engine library, engine errors, config.
#include "LandexProgram.h"

#include <gtest/gtest.h>

namespace clitest {
namespace {

// A command line that must be refused; the name only labels the trace of a failing case.
struct UsageCase
{
    const char* name;
    std::vector<std::string> arguments;
};

TEST(UsageTest, UsageErrorsExitTwoWithTheUsageOnStandardError)
{
    // Each case breaks one rule of the command line. Export needs a target folder and exactly one
    // selection, so having neither --number nor --mask is refused just as having both is.
    const UsageCase cases[] = {
        {"no subcommand", {}},
        {"unknown subcommand", {"bogus"}},
        {"unknown option", {"find", "--bogus"}},
        {"import without a path", {"import"}},
        {"info without a path", {"info"}},
        {"export without --to", {"export", "--mask", "40"}},
        {"export without a selection", {"export", "--to", "/tmp"}},
        {"export with both selections", {"export", "--to", "/tmp", "--number", "40", "--mask", "40"}},
        {"export --to without a folder", {"export", "--mask", "40", "--to"}},
    };
    LandexProgram program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = program.Run(c.arguments);
        EXPECT_EQ(result.status, 2);
        // The usage goes to standard error alone, so whatever reads standard output gets nothing.
        EXPECT_EQ(result.out, "");
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(result.err.rfind("landex: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("Usage: landex"), std::string::npos) << result.err;
    }
}

TEST(UsageTest, EverySubcommandHasHelpOnStandardOutput)
{
    LandexProgram program;
    // Each usage line must name its own subcommand, so help wired to the wrong one fails.
    for (const std::string command : {"import", "find", "search", "info", "export", "config"}) {
        SCOPED_TRACE(command);
        const auto result = program.Run({command, "--help"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_NE(result.out.find("Usage: landex " + command), std::string::npos) << result.out;
    }
    const auto top = program.Run({"--help"});
    EXPECT_EQ(top.status, 0);
    // The blanks on both sides look for an entry in the list of subcommands, so the word inside a
    // longer one does not count.
    for (const std::string command : {"import", "find", "search", "info", "export", "config"})
        EXPECT_NE(top.out.find("  " + command + " "), std::string::npos) << command;
}

TEST(UsageTest, VersionNamesTheReleaseAndBuildType)
{
    LandexProgram program;
    const auto result = program.Run({"--version"});
    EXPECT_EQ(result.status, 0);
    // The parts are joined as adjacent literals, so LANDEX_BUILD_TYPE must itself be a string
    // literal.
    EXPECT_EQ(result.out, "landex 0.2.2 (" LANDEX_BUILD_TYPE ")\n");
}

// A program folder that cannot be used is a setup error: status 2, one line.
TEST(UsageTest, MissingEngineLibraryNamesTheFileLookedFor)
{
    // With false the program folder is set up without the engine library.
    LandexProgram program(false);
    const auto library = (program.Folder() / "LandexStore.so").string();
    // Only the first list spells out its type; the element type of the loop is deduced from it and
    // the other two convert to it.
    for (const auto& arguments :
         {std::vector<std::string>{"find", "40"}, {"search", "40"}, {"import", program.Work().string()}}) {
        SCOPED_TRACE(arguments.front());
        const auto result = program.Run(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
        EXPECT_EQ(result.err.rfind("landex: ", 0), 0u);
        // The full path must appear, not just the file name, so the message shows which folder was
        // searched.
        EXPECT_NE(result.err.find(library), std::string::npos) << result.err;
    }
}

TEST(UsageTest, EngineErrorIsOneLineOnStandardError)
{
    LandexProgram program;
    // A configuration that cannot be completed: the engine's creation fails.
    fs::remove(program.Folder() / "Landex.ini");
    // A folder now stands where the settings file belongs, and the one inside it keeps it from
    // being deleted as an empty folder.
    fs::create_directories(program.Folder() / "Landex.ini" / "sub");
    const auto result = program.Run({"find", "40"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_EQ(result.err.rfind("landex: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("Landex.ini"), std::string::npos) << result.err;
}

TEST(UsageTest, ConfigShowsEachPathAndWhetherItExists)
{
    LandexProgram program;
    // fs::remove deletes a folder only when it is empty and throws otherwise, so this relies on a
    // new program's base holding nothing. An absent base is reported as a state and is no failure:
    // the status stays 0.
    fs::remove(program.Base());
    const auto result = program.Run({"config"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const auto folder = program.Folder().string();
    const std::vector<std::string> expected = {
        "Папка программы: " + folder + " (есть)",
        "Библиотека:      " + folder + "/LandexStore.so (есть)",
        "Файл настроек:   " + folder + "/Landex.ini (есть)",
        "База:            " + program.Base().string() + " (нет)",
        "Таблица стилей:  " + folder + "/Landex.xsl (есть)",
    };
    auto lines = Lines(result.out);
    // One line more than expected, for the temporary folder, whose name ends differently from run
    // to run. It is checked by its start and end and then taken off, so that the rest can be
    // compared exactly.
    ASSERT_EQ(lines.size(), expected.size() + 1);
    // The engine's own working folder, made with it and deleted with it.
    const auto temp = "Временная папка: " + (program.Temp() / "temp-").string();
    EXPECT_EQ(lines.back().rfind(temp, 0), 0u) << lines.back();
    EXPECT_TRUE(lines.back().ends_with(" (есть)")) << lines.back();
    lines.pop_back();
    EXPECT_EQ(lines, expected);
}

TEST(UsageTest, ConfigShowsTheProgramFoldersIniWhileThatFolderIsWritable)
{
    LandexProgram program;
    // A second settings file in the user's configuration folder, with another Directory. Had the
    // program chosen it, /elsewhere would appear as the base.
    const auto userIni = program.Work().parent_path() / "config" / "landex" / "Landex.ini";
    testsupport::WriteText(userIni, "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=/elsewhere\n");
    const auto lines = Lines(program.Run({"config"}).out);
    // Stops here on a shorter output, since the checks below index into the lines.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "Файл настроек:   " + (program.Folder() / "Landex.ini").string() + " (есть)");
    // The comparison ends at the opening bracket, so it does not matter here whether the base
    // exists.
    EXPECT_EQ(lines[3].rfind("База:            " + program.Base().string() + " (", 0), 0u) << lines[3];
}

TEST(UsageTest, ConfigLocatesAMissingLibrary)
{
    // Unlike the other subcommands, config still writes to standard output without the library:
    // the first two lines appear, the second marking the library as absent, and the output ends
    // there with status 2.
    LandexProgram program(false);
    const auto result = program.Run({"config"});
    EXPECT_EQ(result.status, 2);
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 2u) << result.out;
    EXPECT_EQ(lines[1], "Библиотека:      " + (program.Folder() / "LandexStore.so").string() + " (нет)");
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
}

} // namespace
} // namespace clitest
