// landex import files archives into the base: one line per archive, a summary, the exit status.
#include "LandexProgram.h"
#include "Samples.h"
#include "ZipFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace clitest {
namespace {

class ImportTest : public testing::Test
{
protected:
    fs::path Incoming() const { return program.Work() / "incoming"; }

    std::vector<fs::path> StoredDocuments() const
    {
        std::vector<fs::path> documents;
        for (const auto& entry : fs::recursive_directory_iterator(program.Base()))
            if (entry.path().extension() == ".xml")
                documents.push_back(entry.path());
        return documents;
    }

    // The line of an added archive names the number and the date of the document it filed.
    static std::string Added(const fs::path& archive, const Sample& sample)
    {
        const auto& date = sample.date;
        return "Архив " + archive.string() + " добавлен. " + sample.number + " от " + date.substr(8, 2) + "." +
               date.substr(5, 2) + "." + date.substr(0, 4) + ".";
    }
    static std::string Failed(const fs::path& archive) { return "Архив " + archive.string() + " ОШИБКА! "; }

    LandexProgram program;
};

TEST_F(ImportTest, FolderOfSampleArchivesIsImportedInSortedOrder)
{
    // Archives at several levels and in either letter case; their names sort differently from the
    // order in which they were written.
    std::vector<std::pair<fs::path, Sample>> archives;
    const auto samples = FiledSamples();
    for (size_t i = 0; i < samples.size(); ++i) {
        const auto name = std::to_string(samples.size() - i) + (i % 3 == 0 ? ".ZIP" : ".zip");
        const auto archive = Incoming() / (i % 2 ? "deeper/level" : "") / name;
        WriteSampleArchive(samples[i], archive);
        archives.emplace_back(archive, samples[i]);
    }
    testsupport::WriteText(Incoming() / "notes.txt", "not an archive");
    std::sort(archives.begin(), archives.end(),
              [](const auto& a, const auto& b) { return a.first.string() < b.first.string(); });

    const auto result = program.Run({"import", Incoming().string()});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.err, "") << "no progress bar when standard error is not a terminal";
    std::vector<std::string> expected;
    for (const auto& [archive, sample] : archives)
        expected.push_back(Added(archive, sample));
    expected.push_back("Добавлено архивов: " + std::to_string(archives.size()) + ", не загружено: 0.");
    EXPECT_EQ(Lines(result.out), expected);
    EXPECT_EQ(StoredDocuments().size(), archives.size());
}

// A base two users share: the other user puts a link to a folder of their own where a number's folder
// belongs. That archive is refused with the path named; nothing is written through the link.
TEST_F(ImportTest, ALinkAnotherUserPlantedInASharedBaseIsRefused)
{
    const auto sample = FiledSamples().front();
    const auto archive = Incoming() / "doc.zip";
    WriteSampleArchive(sample, archive);
    const auto number = program.Base() / StoredFolder(sample);
    const auto outside = program.Work() / "theirs";
    fs::create_directories(outside);
    fs::create_directories(number.parent_path());
    // Every level writable by both users, as a shared base's are.
    for (auto level = number.parent_path(); level != program.Base().parent_path(); level = level.parent_path())
        fs::permissions(level, fs::perms::all);
    fs::permissions(outside, fs::perms::all);
    for (const auto& above : {program.Base().parent_path(), program.Work()})
        fs::permissions(above, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const auto plant = "ln -s '" + outside.string() + "' '" + number.string() + "'";
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(std::system(((root ? "setpriv --reuid=65534 --regid=65534 --clear-groups -- " : "") + plant).c_str()), 0);
    ASSERT_TRUE(fs::is_symlink(number));

    const auto result = program.Run({"import", archive.string()});

    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_EQ(result.err, "landex: " + Failed(archive) +
                              "Документ не удалось записать в базу: папка базы оказалась ссылкой или была подменена (" +
                              number.string() + ").\n");
    EXPECT_EQ(LastLine(result.out), "Добавлено архивов: 0, не загружено: 1.");
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_TRUE(StoredDocuments().empty());
}

TEST_F(ImportTest, FailingArchivesAreNamedAndTheOthersAdded)
{
    const auto good = Incoming() / "a.zip";
    const auto broken = Incoming() / "b.zip";
    const auto noDocument = Incoming() / "c.zip";
    const auto alsoGood = program.Work() / "single.zip";
    const auto missing = program.Work() / "missing.zip";
    WriteSampleArchive(SampleByFile("kvzu_v07_MikePodshivalov-zu.xml"), good);
    testsupport::WriteText(broken, "this is not a zip archive");
    WriteSampleArchive(SampleByFile("none_extract-about-boundary_yixellet-report-1.1.xml"), noDocument);
    WriteSampleArchive(SampleByFile("kvoks_v03_MikePodshivalov-building.xml"), alsoGood);

    // Arguments keep their order; a folder's archives take its place among them.
    const auto result = program.Run({"import", alsoGood.string(), Incoming().string(), missing.string()});
    // Added archives are results; failed ones are problems, told on standard error.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Lines(result.out),
              (std::vector<std::string>{Added(alsoGood, SampleByFile("kvoks_v03_MikePodshivalov-building.xml")),
                                        Added(good, SampleByFile("kvzu_v07_MikePodshivalov-zu.xml")),
                                        "Добавлено архивов: 2, не загружено: 3."}));
    const auto errors = Lines(result.err);
    ASSERT_EQ(errors.size(), 3u) << result.err;
    // A path that does not exist is told so before the archives are read.
    EXPECT_EQ(errors[0], "landex: " + missing.string() + ": no such file or folder");
    // A failure line carries the reason, so it is longer than its fixed text.
    for (const auto& [line, archive] : {std::pair{errors[1], broken}, {errors[2], noDocument}}) {
        EXPECT_EQ(line.rfind("landex: " + Failed(archive), 0), 0u) << line;
        EXPECT_GT(line.size(), ("landex: " + Failed(archive)).size()) << line;
    }
    EXPECT_EQ(StoredDocuments().size(), 2u);
}

TEST_F(ImportTest, WorkingFolderIsEmptiedBeforeTheRun)
{
    // A leftover of an earlier, broken run would be stored under the first document's name.
    testsupport::WriteText(program.Temp() / "temp" / "leftover.txt", "stale");
    WriteSampleArchive(SampleByFile("kvzu_v07_MikePodshivalov-zu.xml"), Incoming() / "a.zip");
    const auto result = program.Run({"import", Incoming().string()});
    EXPECT_EQ(result.status, 0) << result.out;
    for (const auto& entry : fs::recursive_directory_iterator(program.Base()))
        EXPECT_NE(entry.path().extension(), ".txt") << entry.path();
}

TEST_F(ImportTest, ProgressBarOnlyOnATerminal)
{
    WriteSampleArchive(SampleByFile("kvzu_v07_MikePodshivalov-zu.xml"), Incoming() / "a.zip");
    WriteSampleArchive(SampleByFile("kvoks_v03_MikePodshivalov-building.xml"), Incoming() / "b.zip");
    const auto onTerminal = program.Run({"import", Incoming().string()}, {}, ErrorStream::Terminal);
    EXPECT_EQ(onTerminal.status, 0);
    EXPECT_NE(onTerminal.err.find("1/2"), std::string::npos) << onTerminal.err;
    EXPECT_NE(onTerminal.err.find("2/2"), std::string::npos) << onTerminal.err;
    // The bar never reaches standard output, which holds the same lines as without a terminal (the second
    // run replacing the copies of the first).
    const auto plain = program.Run({"import", Incoming().string()});
    const std::string note = ", заменена прежняя копия";
    auto replaced = onTerminal.out;
    for (auto at = replaced.find(".\n"); at != std::string::npos; at = replaced.find(".\n", at + note.size() + 2))
        replaced.insert(at, note);
    EXPECT_EQ(replaced.substr(0, replaced.rfind("Добавлено")), plain.out.substr(0, plain.out.rfind("Добавлено")));
    EXPECT_EQ(plain.err, "");
}

TEST_F(ImportTest, DashReadsArchivePathsFromStandardInput)
{
    const auto first = Incoming() / "first.zip";
    const auto second = program.Work() / "second.zip";
    WriteSampleArchive(SampleByFile("kvzu_v07_MikePodshivalov-zu.xml"), first);
    WriteSampleArchive(SampleByFile("kvoks_v03_MikePodshivalov-building.xml"), second);
    const auto result = program.Run({"import", "-"}, first.string() + "\n" + second.string() + "\n");
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(Lines(result.out),
              (std::vector<std::string>{Added(first, SampleByFile("kvzu_v07_MikePodshivalov-zu.xml")),
                                        Added(second, SampleByFile("kvoks_v03_MikePodshivalov-building.xml")),
                                        "Добавлено архивов: 2, не загружено: 0."}));
}

// A folder without an archive is named and fails the run, though the folders beside it are imported.
TEST_F(ImportTest, AFolderWithoutArchivesIsNamedAndFails)
{
    fs::create_directories(Incoming());
    testsupport::WriteText(Incoming() / "notes.txt", "not an archive");
    const auto other = program.Work() / "other";
    WriteSampleArchive(SampleByFile("kvzu_v07_MikePodshivalov-zu.xml"), other / "a.zip");
    const auto result = program.Run({"import", Incoming().string(), other.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Lines(result.out).back(), "Добавлено архивов: 1, не загружено: 0.");
    EXPECT_EQ(Lines(result.err),
              std::vector<std::string>{"landex: " + Incoming().string() + ": no ZIP archive in this folder"});
}

// What a replaced copy and one kept beside another are is told on the archive's line.
TEST_F(ImportTest, TheLineTellsAReplacedCopyAndOneKeptBeside)
{
    const auto& sample = SampleByFile("kvzu_v07_MikePodshivalov-zu.xml");
    WriteSampleArchive(sample, Incoming() / "a.zip");
    ASSERT_EQ(program.Run({"import", Incoming().string()}).status, 0);
    const auto again = program.Run({"import", Incoming().string()});
    EXPECT_THAT(Lines(again.out).front(), testing::EndsWith(" от 01.04.2021, заменена прежняя копия."));
    // The same number and date, another content.
    auto changed = testsupport::ReadText(SamplesFolder() / sample.file);
    changed.insert(changed.rfind('<'), "<!-- changed -->");
    testsupport::WriteZip(program.Work() / "b.zip", {{sample.file, changed}});
    const auto beside = program.Run({"import", (program.Work() / "b.zip").string()});
    EXPECT_THAT(Lines(beside.out).front(),
                testing::EndsWith(" от 01.04.2021, сохранён рядом с другим документом того же номера и даты."));
}

} // namespace
// A name from outside (here an archive's file name) may carry escape sequences: on a terminal they are shown,
// never acted on; a redirected log keeps the bytes.
TEST_F(ImportTest, ControlCharactersInNamesAreShownEscapedOnATerminal)
{
    const auto archive = Incoming() / "bad\x1b[2Jname.zip";
    testsupport::WriteText(archive, "not a zip archive");
    const auto onTerminal = program.Run({"import", archive.string()}, {}, ErrorStream::Terminal);
    EXPECT_THAT(onTerminal.err, testing::HasSubstr("bad\\x1b[2Jname.zip"));
    EXPECT_EQ(onTerminal.err.find("\x1b[2J"), std::string::npos) << "the program's own progress line may use escapes";
    const auto toFile = program.Run({"import", archive.string()});
    EXPECT_THAT(toFile.err, testing::HasSubstr("bad\x1b[2Jname.zip"));
}

} // namespace clitest
