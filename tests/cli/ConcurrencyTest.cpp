// Two `landex import` runs at once on one base, with readers and an interrupted export beside them: every
// group stored whole, from one document, under its own number; every reported line true of the base; no reader
// ever sees a temporary; no torn copy. Ctrl-C stops an import after the archive in hand, with its summary.
#include "LandexProgram.h"
#include "Samples.h"
#include "ZipFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fcntl.h>
#include <map>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace clitest {
namespace {

using testing::HasSubstr;
using testsupport::ReadText;
using testsupport::WriteText;

constexpr int ArchivesEach = 200;
constexpr int Documents = 40; // so each process files every document several times, and the stems collide

// A landex run in the background, its output in files.
class Background
{
public:
    Background(const LandexProgram& program, const std::vector<std::string>& arguments, const fs::path& output)
        : FOutput(output)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const auto err = output.string() + ".err";
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> argv{(program.Folder() / "landex").string()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        for (auto& argument : argv)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        const int spawned = ::posix_spawn(&FPid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            throw std::runtime_error("cannot start landex");
    }
    ~Background() { Wait(); }
    bool Running()
    {
        if (FPid < 0)
            return false;
        int status = 0;
        if (::waitpid(FPid, &status, WNOHANG) == 0)
            return true;
        FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        FPid = -1;
        return false;
    }
    void Signal(int signal) const { ::kill(FPid, signal); }
    int Wait()
    {
        if (FPid >= 0) {
            int status = 0;
            ::waitpid(FPid, &status, 0);
            FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            FPid = -1;
        }
        return FStatus;
    }
    std::string Out() const { return ReadText(FOutput); }
    std::string Err() const { return ReadText(FOutput.string() + ".err"); }

private:
    fs::path FOutput;
    pid_t FPid = -1;
    int FStatus = -1;
};

// The first XML item of an archive.
std::string DocumentOf(const fs::path& archive)
{
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        return "(not a zip)";
    std::string bytes;
    zip_stat_t st;
    if (zip_stat_index(zip, 0, 0, &st) == 0) {
        bytes.resize(st.size);
        zip_file_t* file = zip_fopen_index(zip, 0, 0);
        if (file) {
            bytes.resize(static_cast<size_t>(std::max<zip_int64_t>(0, zip_fread(file, bytes.data(), st.size))));
            zip_fclose(file);
        }
    }
    zip_discard(zip);
    return bytes;
}

bool IsTemporary(const std::string& text)
{
    return text.find(".landex-") != std::string::npos;
}

class Concurrency : public testing::Test
{
protected:
    void SetUp() override
    {
        // The three smallest, so the test spends its time on the imports' meeting, not on large documents.
        auto samples = FiledSamples();
        ASSERT_GE(samples.size(), 3u);
        std::sort(samples.begin(), samples.end(), [](const Sample& x, const Sample& y) {
            return fs::file_size(SamplesFolder() / x.file) < fs::file_size(SamplesFolder() / y.file);
        });
        // Documents of three numbers, each told apart by a comment at its end: same number, same date, other bytes.
        for (int d = 0; d < Documents; ++d) {
            const auto& sample = samples[static_cast<size_t>(d % 3)];
            documents.push_back(ReadText(SamplesFolder() / sample.file) + "\n<!-- " + std::to_string(d) + " -->\n");
            folders.push_back(StoredFolder(sample));
        }
        for (size_t i = 0; i < 3; ++i)
            numbers.push_back(samples[i].number);
        for (const char* side : {"a", "b"})
            for (int i = 0; i < ArchivesEach; ++i) {
                const int d = side[0] == 'a' ? i % Documents : (i * 7 + 3) % Documents;
                char name[32];
                std::snprintf(name, sizeof name, "%s/%03d.zip", side, i);
                const auto archive = program.Work() / "in" / name;
                fs::create_directories(archive.parent_path());
                testsupport::WriteZip(archive, {{"doc.xml", documents[static_cast<size_t>(d)]}});
                documentOf[archive.string()] = d;
            }
    }

    // Every group in the base whole and from one of the documents, in that document's own folder; no temporary.
    void CheckBase() const
    {
        size_t groups = 0;
        for (const auto& entry : fs::recursive_directory_iterator(program.Base())) {
            const auto name = entry.path().filename().string();
            EXPECT_FALSE(IsTemporary(name)) << entry.path();
            if (!entry.is_regular_file() || entry.path().extension() != ".xml")
                continue;
            ++groups;
            const auto xml = ReadText(entry.path());
            const auto known = std::find(documents.begin(), documents.end(), xml);
            ASSERT_NE(known, documents.end()) << entry.path() << " is no whole document";
            const auto d = static_cast<size_t>(known - documents.begin());
            EXPECT_EQ(fs::relative(entry.path().parent_path(), program.Base()), folders[d]) << entry.path();
            auto stem = entry.path();
            EXPECT_TRUE(fs::is_regular_file(stem.replace_extension(".inf"))) << stem;
            EXPECT_EQ(DocumentOf(stem.replace_extension(".zip")), xml) << stem << ": its archive holds another";
        }
        EXPECT_EQ(groups, static_cast<size_t>(Documents)) << "each document once, identical ones replaced";
    }

    // Each JSON line of an import: the stored path holds that archive's document.
    void CheckReports(const std::string& out, int archives) const
    {
        std::set<std::string> reported;
        for (const auto& line : Lines(out)) {
            const auto record = nlohmann::json::parse(line);
            ASSERT_NE(record.value("outcome", ""), "failed") << line;
            const auto archive = record.value("archive", "");
            reported.insert(archive);
            EXPECT_EQ(ReadText(record.value("path", "")), documents[static_cast<size_t>(documentOf.at(archive))])
                << line;
        }
        EXPECT_EQ(reported.size(), static_cast<size_t>(archives));
    }

    LandexProgram program;
    std::vector<std::string> documents;
    std::vector<fs::path> folders;
    std::vector<std::string> numbers;
    std::map<std::string, int> documentOf;
};

TEST_F(Concurrency, TwoImportsAtOnceLeaveEveryGroupWholeAndReadersSeeNoTemporary)
{
    Background a(program, {"import", "--json", (program.Work() / "in/a").string()}, program.Work() / "a.out");
    Background b(program, {"import", "--json", (program.Work() / "in/b").string()}, program.Work() / "b.out");
    const auto target = program.Work() / "target";
    int reads = 0;
    while (a.Running() || b.Running()) {
        const auto found = program.Run({"find", "36"});
        EXPECT_FALSE(IsTemporary(found.out)) << found.out;
        for (const auto& number : numbers) {
            const auto listed = program.Run({"find", number});
            EXPECT_FALSE(IsTemporary(listed.out)) << listed.out;
        }
        fs::remove_all(target);
        fs::create_directories(target);
        program.Run({"export", "--to", target.string(), "--number", numbers[0], "--number", numbers[1]});
        for (const auto& entry : fs::directory_iterator(target)) {
            EXPECT_FALSE(IsTemporary(entry.path().filename().string())) << entry.path();
            if (entry.path().extension() == ".xml") {
                EXPECT_NE(std::find(documents.begin(), documents.end(), ReadText(entry.path())), documents.end())
                    << entry.path() << " is torn";
            }
        }
        ++reads;
    }
    RecordProperty("ReaderRounds", reads);
    EXPECT_EQ(a.Wait(), 0) << a.Err();
    EXPECT_EQ(b.Wait(), 0) << b.Err();
    CheckReports(a.Out(), ArchivesEach);
    CheckReports(b.Out(), ArchivesEach);
    CheckBase();
    EXPECT_TRUE(fs::is_empty(program.Temp())) << "each run deleted its working folder";
}

TEST_F(Concurrency, CtrlCStopsAnImportAfterTheArchiveInHandWithItsSummary)
{
    Background run(program, {"import", (program.Work() / "in/a").string()}, program.Work() / "a.out");
    // Once some archives are done.
    for (int i = 0; i < 2000 && Lines(run.Out()).size() < 3 && run.Running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    run.Signal(SIGINT);
    EXPECT_EQ(run.Wait(), 130) << run.Err();
    const auto lines = Lines(run.Out());
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back(), HasSubstr("Добавлено архивов: " + std::to_string(lines.size() - 1)));
    EXPECT_LT(lines.size(), static_cast<size_t>(ArchivesEach + 1));
    // The summary says the run was interrupted and how many archives it left.
    EXPECT_THAT(lines.back(), HasSubstr(", не загружено: 0. Импорт прерван, не обработано архивов: " +
                                        std::to_string(ArchivesEach + 1 - lines.size()) + "."));
    for (const auto& entry : fs::recursive_directory_iterator(program.Base()))
        EXPECT_FALSE(IsTemporary(entry.path().filename().string())) << entry.path();
    EXPECT_TRUE(fs::is_empty(program.Temp())) << "the working folder is gone";
}

TEST_F(Concurrency, AnInterruptedExportLeavesNoTornCopy)
{
    // Large documents, so that the export is stopped in the middle of a copy now and then.
    const auto big = std::string(4 << 20, ' ');
    for (int d = 0; d < 8; ++d) {
        const auto archive = program.Work() / "big" / (std::to_string(d) + ".zip");
        documents[static_cast<size_t>(d)] += big;
        testsupport::WriteZip(archive, {{"doc.xml", documents[static_cast<size_t>(d)]}});
    }
    ASSERT_EQ(program.Run({"import", (program.Work() / "big").string()}).status, 0);
    const auto target = program.Work() / "target";
    int leftovers = 0;
    for (int round = 0; round < 6; ++round) {
        fs::remove_all(target);
        fs::create_directories(target);
        Background run(program, {"export", "--to", target.string(), "--xml", "--mask", "*"}, program.Work() / "x.out");
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 7));
        run.Signal(SIGINT);
        run.Wait();
        // A stop between naming a replacing copy and renaming it may leave a hidden temporary; never a torn copy.
        for (const auto& entry : fs::directory_iterator(target)) {
            if (IsTemporary(entry.path().filename().string())) {
                ++leftovers;
                continue;
            }
            EXPECT_NE(std::find(documents.begin(), documents.end(), ReadText(entry.path())), documents.end())
                << entry.path() << " is torn";
        }
    }
    RecordProperty("HiddenTemporariesLeft", leftovers);
}

} // namespace
} // namespace clitest
