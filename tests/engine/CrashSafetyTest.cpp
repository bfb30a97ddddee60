// A crash in the middle of an import never tears a stored file: a helper process imports while the test kills
// it, and every stored file is then one whole version. A temporary file left behind is passed over by the mask
// search and the export by kind, and the next import of its document removes it.
#include "EngineFixture.h"
#include "TextStylesheet.h"
#include "ZipFixture.h"
#include "platform/FileServices.h"

#include <csignal>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <map>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using testing::IsEmpty;

constexpr int Documents = 3;
constexpr int Kills = 30;

// A name that TemporaryNameFor gives to some stored file beside it.
bool IsTemporary(const fs::path& path)
{
    const std::string ending = ".landex-tmp";
    const auto name = path.filename().string();
    if (name.size() <= 1 + ending.size() || name.front() != '.')
        return false;
    const auto stored = path.parent_path() / name.substr(1, name.size() - 1 - ending.size());
    return fs::path(platform::TemporaryNameFor(stored.u16string())) == path;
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
    // An old and a new version of each document; what an undisturbed import of each stores is what a killed
    // one may leave.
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
        ASSERT_EQ(versions.size(), 3u * Documents);
    }

    fs::path Stem(int document) const
    {
        const auto n = std::to_string(document);
        return Base() / ("36/36 20/36 20 " + n + "/36 20 " + n + " 01-02-2003");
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
            documents.insert(Stem(document).string() + ".xml");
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
            for (const char* extension : {".xml", ".zip"})
                expected.insert(Stem(document).filename().string() + extension);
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
    for (const auto& archive : archives)
        ASSERT_TRUE(engine->LoadZip(archive.u16string(), nullptr));
    EXPECT_THAT(CheckBase(), IsEmpty());
}

TEST_F(CrashSafety, ATemporaryFileIsNeverTakenForADocumentAndTheNextImportRemovesIt)
{
    // What a crash during the copy leaves: the whole earlier file, and beside it a torn temporary one.
    for (const char* extension : {".xml", ".inf", ".zip"}) {
        const auto stored = Stem(1).string() + extension;
        WriteText(platform::TemporaryNameFor(fs::path(stored).u16string()), ReadText(stored).substr(0, 1000));
    }
    EXPECT_EQ(CheckBase().size(), 3u);
    CheckSearchAndExport();
    ASSERT_TRUE(engine->LoadZip(archives[0].u16string(), nullptr));
    EXPECT_THAT(CheckBase(), IsEmpty());
}

} // namespace
