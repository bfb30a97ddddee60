// A crash in the middle of an import never tears a stored file: a helper process imports while the test kills
// it, and every stored file is then one whole version. A temporary file left behind is passed over by every
// reader, and a crashed writer's lock does not hold up the next import of its document. Two helpers importing
// different documents of one number and date at the same time never share a stored name.
#include "EngineFixture.h"
#include "TextStylesheet.h"
#include "ZipFixture.h"
#include "platform/FileServices.h"
#include "platform/StoreLock.h"

#include <csignal>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <map>
#include <memory>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

constexpr int Documents = 3;
constexpr int Kills = 30;

// A name the file services use for a moment (a temporary or a lock), never a stored file.
bool IsTemporary(const fs::path& path)
{
    return platform::IsTemporaryName(path.filename().string());
}

// Digits that compress badly, so that writing a stored file takes a while.
std::string Filler(unsigned seed, size_t size)
{
    std::string text;
    text.reserve(size);
    for (uint32_t x = seed; text.size() < size;) {
        x = x * 1103515245u + 12345u;
        text += static_cast<char>('0' + (x >> 16) % 10);
    }
    return text;
}

// The import helper, its standard output read by the test.
class Worker
{
public:
    explicit Worker(const std::vector<std::string>& arguments)
    {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(LANDEX_IMPORT_WORKER)};
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&FPid, LANDEX_IMPORT_WORKER, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        FOutput = pipe[0];
        if (spawned != 0)
            throw std::runtime_error("cannot start " + std::string(LANDEX_IMPORT_WORKER));
    }
    ~Worker()
    {
        Kill();
        ::close(FOutput);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // False when the helper ended before it finished an import.
    bool WaitForAnImport()
    {
        char c = 0;
        while (::read(FOutput, &c, 1) == 1)
            if (c == '\n')
                return true;
        return false;
    }

    void Kill()
    {
        if (FPid <= 0)
            return;
        ::kill(FPid, SIGKILL);
        int status = 0;
        ::waitpid(FPid, &status, 0);
        FPid = -1;
    }

private:
    pid_t FPid = -1;
    int FOutput = -1;
};

class CrashSafety : public TextStylesheetEngine
{
protected:
    // Two documents of each number and date, kept side by side; what an undisturbed import of each stores is
    // what a killed one may leave.
    void SetUp() override
    {
        EngineFixture::SetUp();
        for (int document = 1; document <= Documents; ++document) {
            for (const unsigned version : {1u, 2u}) {
                const auto archive =
                    scratch / "in" / (std::to_string(document) + (version == 1 ? "-old" : "-new") + ".zip");
                const auto text = Filler(static_cast<unsigned>(document) * 10 + version, 200000);
                WriteZip(archive, {{"doc.xml", Doc("36:20:" + std::to_string(document), text)}});
                archives.push_back(archive);
                ASSERT_TRUE(engine->LoadZip(archive.u16string(), nullptr));
                for (const auto& entry : fs::recursive_directory_iterator(Base()))
                    if (entry.is_regular_file())
                        versions[entry.path()].insert(ReadText(entry.path()));
            }
        }
        ASSERT_EQ(versions.size(), 6u * Documents);
    }

    // The first document of the number is stored under the plain stem, the second beside it.
    fs::path Stem(int document, int version = 1) const
    {
        const auto n = std::to_string(document);
        return Base() / ("36/36 20/36 20 " + n + "/36 20 " + n + " 01-02-2003" + (version == 1 ? "" : " (2)"));
    }

    // Every stored file is there and whole, one of its versions byte for byte; the temporary files beside them.
    std::vector<fs::path> CheckBase() const
    {
        std::vector<fs::path> temporary;
        std::set<fs::path> seen;
        for (const auto& entry : fs::recursive_directory_iterator(Base())) {
            if (!entry.is_regular_file())
                continue;
            if (IsTemporary(entry.path())) {
                temporary.push_back(entry.path());
                continue;
            }
            const auto known = versions.find(entry.path());
            if (known == versions.end()) {
                ADD_FAILURE() << "unknown file " << entry.path();
                continue;
            }
            seen.insert(entry.path());
            EXPECT_TRUE(known->second.count(ReadText(entry.path()))) << entry.path() << " is torn";
        }
        EXPECT_EQ(seen.size(), versions.size()) << "a stored file is missing";
        return temporary;
    }

    // The mask search and the export by kind take only the stored documents and archives.
    void CheckSearchAndExport()
    {
        engine->FindByMaskList(u"36 20 *");
        std::set<fs::path> found;
        for (const auto& item : engine->GetFinedItems())
            found.insert(fs::path(item));
        std::set<fs::path> documents;
        for (int document = 1; document <= Documents; ++document)
            for (const int version : {1, 2})
                documents.insert(Stem(document, version).string() + ".xml");
        EXPECT_EQ(found, documents);

        const auto target = scratch / "target";
        fs::remove_all(target);
        fs::create_directories(target);
        engine->SetDestDirectory(platform::WideString(target.u16string()));
        engine->AddKind(dbiXML);
        engine->AddKind(dbiZIP);
        engine->FindbyNumList(u"36");
        engine->UpLoad(true);
        std::set<std::string> exported, expected;
        for (const auto& entry : fs::directory_iterator(target))
            exported.insert(entry.path().filename().string());
        for (int document = 1; document <= Documents; ++document)
            for (const int version : {1, 2})
                for (const char* extension : {".xml", ".zip"})
                    expected.insert(Stem(document, version).filename().string() + extension);
        EXPECT_EQ(exported, expected);
    }

    std::vector<fs::path> archives;
    std::map<fs::path, std::set<std::string>> versions;
};

TEST_F(CrashSafety, AKilledImportLeavesEveryStoredFileWhole)
{
    int leftTemporaryFiles = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // Each run starts on another archive and is killed at another point of an import: a fraction of the time
        // the last one took.
        std::vector<std::string> arguments{scratch.path() / "program"};
        for (size_t i = 0; i < archives.size(); ++i)
            arguments.push_back(archives[(i + static_cast<size_t>(kill)) % archives.size()]);
        Worker worker(arguments);
        ASSERT_TRUE(worker.WaitForAnImport()) << "the import helper ended";
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(worker.WaitForAnImport()) << "the import helper ended";
        const auto oneImport = std::chrono::steady_clock::now() - started;
        std::this_thread::sleep_for(oneImport * (kill * 7 % Kills) / Kills);
        worker.Kill();
        leftTemporaryFiles += !CheckBase().empty();
        CheckSearchAndExport();
    }
    RecordProperty("KillsThatLeftTemporaryFiles", leftTemporaryFiles);
    // A kill in the moment between naming a temporary and renaming it leaves it behind; every reader skips it.
    for (const auto& archive : archives)
        ASSERT_TRUE(engine->LoadZip(archive.u16string(), nullptr));
    CheckBase();
    CheckSearchAndExport();
}

TEST_F(CrashSafety, ATemporaryFileOrALockLeftByACrashIsNeverTakenForADocument)
{
    // What a crash can leave: torn temporaries of both forms, and a lock of a process that is gone.
    const auto folder = Stem(1).parent_path();
    WriteText(folder / ".landex-abcdefghijkl.tmp", ReadText(Stem(1).string() + ".xml").substr(0, 1000));
    WriteText(folder / ("." + Stem(1).filename().string() + ".xml.landex-tmp"), "torn");
    const auto lock = folder / platform::StoreLockName(Stem(1).filename().u16string());
    WriteText(lock, "another machine\n1\n");
    fs::last_write_time(lock, fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(CheckBase().size(), 3u);
    CheckSearchAndExport();
    size_t stored = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        stored += !IsTemporary(entry.path());
    engine->FindbyNumList(u"36:20:1");
    EXPECT_EQ(engine->GetFinedItems().size(), stored) << "the lookup lists the stored files only";
    ASSERT_TRUE(engine->LoadZip(archives[0].u16string(), nullptr)) << "a lock left long ago is broken";
    EXPECT_FALSE(fs::exists(lock));
    WriteText(lock, "");
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        fs::remove(lock);
    });
    ASSERT_TRUE(engine->LoadZip(archives[0].u16string(), nullptr)) << "the import waits for a lock in use";
    releaser.join();
    EXPECT_EQ(CheckBase().size(), 2u) << "what the import did not make stays";
}

TEST_F(CrashSafety, TwoImportersOfDifferentDocumentsNeverShareAStem)
{
    // Each archive holds a document of every number, so the two helpers claim the same stems again and again.
    constexpr int Numbers = 12;
    std::vector<std::string> inputs;
    for (const char* side : {"x", "y"}) {
        std::vector<ZipEntry> entries;
        for (int n = 1; n <= Numbers; ++n)
            entries.push_back({std::to_string(n) + ".xml", Doc("36:21:" + std::to_string(n), side + Filler(n, 20000))});
        inputs.push_back(scratch / "in" / (std::string(side) + "-all.zip"));
        WriteZip(inputs.back(), entries);
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(Base() / "36/36 21");
        {
            // Two programs of one user: one temporary folder, one base.
            const auto x = std::make_unique<Worker>(std::vector<std::string>{scratch.path() / "program", inputs[0]});
            const auto y = std::make_unique<Worker>(std::vector<std::string>{scratch.path() / "program", inputs[1]});
            // After two whole imports each, a third one only replaces what the helper stored itself.
            for (Worker* worker : {x.get(), y.get()})
                for (int i = 0; i < 2; ++i)
                    ASSERT_TRUE(worker->WaitForAnImport()) << "the import helper ended";
        }
        for (int n = 1; n <= Numbers; ++n) {
            const auto number = std::to_string(n);
            const auto folder = Base() / ("36/36 21/36 21 " + number);
            std::set<std::string> names, sides;
            ASSERT_TRUE(fs::is_directory(folder)) << folder;
            for (const auto& entry : fs::directory_iterator(folder))
                if (!IsTemporary(entry.path()))
                    names.insert(entry.path().filename().string());
            const auto stem = "36 21 " + number + " 01-02-2003";
            EXPECT_EQ(names, (std::set<std::string>{stem + ".inf", stem + ".xml", stem + ".zip", stem + " (2).inf",
                                                    stem + " (2).xml", stem + " (2).zip"}));
            for (const auto& group : {stem, stem + " (2)"}) {
                const auto xml = ReadText(folder / (group + ".xml"));
                const auto side = xml.substr(xml.find('>') + 1, 1);
                sides.insert(side);
                EXPECT_THAT(ReadText(folder / (group + ".inf")), testing::HasSubstr("Text=\"" + side));
                // The stored archive holds the group's own document only, not the others of its archive.
                const auto items = ZipItems(folder / (group + ".zip"));
                ASSERT_EQ(items.size(), 1u) << group;
                EXPECT_EQ(items[0].first, number + ".xml") << group;
                EXPECT_TRUE(items[0].second == xml) << group;
            }
            EXPECT_EQ(sides, (std::set<std::string>{"x", "y"})) << number;
        }
    }
}

} // namespace
