// A base on the file systems an office uses: a FAT disk (no hard links, no RENAME_NOREPLACE, names
// compared without regard to case) through FUSE, and a network share through sshfs. Import, look-alike
// documents stored beside each other, export, search and two imports at once all work there as on a local
// disk. Skipped, with the reason, where the machine cannot mount them.
#include "LandexProgram.h"
#include "Samples.h"
#include "ZipFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace clitest {
namespace {

using testsupport::ReadText;
using testsupport::WriteText;

enum class Kind
{
    Fat,
    Sshfs
};

// Runs the command through the shell, so chains and quoting work, and is true only for exit status
// 0. Callers put paths in single quotes, which holds as long as no path contains one.
bool Runs(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool Have(const std::string& program)
{
    return Runs("command -v " + program);
}

// Asks about the mount and not about the folder, which exists whether or not anything is mounted
// there.
bool Mounted(const fs::path& folder)
{
    return Runs("mountpoint -q '" + folder.string() + "'");
}

// A free TCP port on the loopback address, chosen by the system.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port 0, which asks bind for any free one; getsockname then
    // tells which was given, in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    // The socket is closed by now so that sshd can bind the port itself. Zero means that bind or
    // getsockname failed.
    return port;
}

// Mounts a fresh file system of the kind at the base folder; unmounts it (and stops sshd) at the end.
class Mount
{
public:
    // Only stores its arguments. Mounting is left to Start, which can return a reason for
    // skipping, and the destructor clears up however far Start came.
    Mount(Kind kind, const fs::path& work, const fs::path& at) : kind_(kind), work_(work), at_(at) {}
    ~Mount()
    {
        // The plain unmount is tried first; -z detaches the folder even while something still uses
        // it. The unmount comes before sshd is stopped, so that sshfs still has its server.
        if (Mounted(at_))
            Runs("fusermount -u '" + at_.string() + "' || fusermount -uz '" + at_.string() + "'");
        // sshd puts itself in the background, so the pid file named in its configuration is how it
        // is found again. It does not exist for a FAT mount or when sshd never started.
        if (fs::exists(work_ / "sshd.pid"))
            Runs("kill $(cat '" + (work_ / "sshd.pid").string() + "')");
    }
    // A copy would unmount the folder and stop sshd a second time, or too early.
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    // Empty when mounted, else why not.
    std::string Start()
    {
        // The cheap checks of what both kinds need come first, before any folder or file is made.
        if (::access("/dev/fuse", R_OK | W_OK) != 0)
            return "/dev/fuse is not usable here";
        if (!Have("fusermount"))
            return "fusermount is not installed";
        fs::create_directories(at_);
        const auto reason = kind_ == Kind::Fat ? StartFat() : StartSshfs();
        // Commands that succeed are not proof enough: without a mount the tests would run on the
        // local disk below and pass without having tried the file system.
        if (reason.empty() && !Mounted(at_))
            return "the file system did not mount";
        return reason;
    }

private:
    // Makes a 128 MB image file, formats it as FAT32 and mounts it through FUSE, which needs no
    // real disk. rw+ asks fusefat for a writable mount.
    std::string StartFat()
    {
        if (!Have("fusefat") || !Have("mkfs.vfat"))
            return "fusefat or mkfs.vfat (dosfstools) is not installed";
        const auto image = work_ / "fat.img";
        if (!Runs("truncate -s 128M '" + image.string() + "' && mkfs.vfat -F 32 '" + image.string() + "'"))
            return "mkfs.vfat failed";
        if (!Runs("fusefat -o rw+ '" + image.string() + "' '" + at_.string() + "'"))
            return "fusefat could not mount the image";
        return {};
    }

    // Shares a scratch folder with this same machine: makes the keys, writes the configuration,
    // starts sshd on a loopback port and mounts the folder through sshfs. The order matters, as
    // each step uses files made by the one before.
    std::string StartSshfs()
    {
        const auto sshd = fs::path("/usr/sbin/sshd");
        if (!Have("sshfs") || !fs::exists(sshd) || !Have("ssh-keygen"))
            return "sshfs or openssh-server is not installed";
        const auto w = work_.string();
        // Empty passphrases keep ssh from asking for any. The user's public key becomes the whole
        // list of authorized keys, so only the key made here can log in.
        if (!Runs("ssh-keygen -q -t ed25519 -N '' -f '" + w + "/host' && ssh-keygen -q -t ed25519 -N '' -f '" + w +
                  "/user' && cp '" + w + "/user.pub' '" + w + "/authorized'"))
            return "ssh-keygen failed";
        const int port = FreePort();
        // StrictModes is off because sshd would otherwise refuse a key file below a folder whose
        // owner or mode it does not accept, as temporary folders may have. Root may log in by key,
        // since sshfs connects as the user running the test, and internal-sftp needs no separate
        // server program.
        WriteText(work_ / "sshd.conf", "Port " + std::to_string(port) + "\nListenAddress 127.0.0.1\nHostKey " + w +
                                           "/host\nAuthorizedKeysFile " + w + "/authorized\nPidFile " + w +
                                           "/sshd.pid\nStrictModes no\nUsePAM no\nPasswordAuthentication no\n"
                                           "KbdInteractiveAuthentication no\nPermitRootLogin prohibit-password\n"
                                           "Subsystem sftp internal-sftp\n");
        // Privilege separation wants its folder; only root may make it, and only root needs it.
        if (::geteuid() == 0)
            fs::create_directories("/run/sshd");
        // sshd insists on being started by its absolute path, as it executes itself again. Its log
        // goes to a file, which supplies the reason when it does not start.
        if (!Runs(sshd.string() + " -f '" + w + "/sshd.conf' -E '" + w + "/sshd.log'"))
            return "sshd did not start: " + ReadText(work_ / "sshd.log");
        const auto remote = work_ / "remote";
        fs::create_directories(remote);
        // The host key is new each time, so it is accepted unchecked and recorded nowhere, which
        // leaves the user's own known hosts alone. BatchMode makes ssh fail instead of waiting for
        // an answer.
        const std::string options =
            "-o IdentityFile=" + w + "/user,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes";
        // sshd may need a moment to listen.
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (Runs("sshfs -p " + std::to_string(port) + " " + options + " 127.0.0.1:'" + remote.string() + "' '" +
                     at_.string() + "'"))
                return {};
            // Fifty attempts with this pause give sshd about five seconds, besides the time the
            // attempts themselves take.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "sshfs could not mount the loopback folder";
    }

    Kind kind_;
    // Holds the image, or the keys, configuration, log and pid file. It must lie outside at_,
    // because a mount hides what is in the folder below it.
    fs::path work_;
    fs::path at_;
};

struct FileSystemCase
{
    // Becomes the end of the test's name, where googletest accepts only letters, digits and
    // underscores.
    const char* name;
    Kind kind;
};

// googletest finds this by the argument's type and uses it in messages; without it the parameter
// would be printed as raw bytes.
void PrintTo(const FileSystemCase& c, std::ostream* out)
{
    *out << c.name;
}

class OfficeFileSystem : public testing::TestWithParam<FileSystemCase>
{
protected:
    // A skip in SetUp also keeps the test body from running, so no test works on an unmounted
    // base.
    void SetUp() override
    {
        fs::create_directories(program.Work());
        if (const auto reason = mount.Start(); !reason.empty())
            GTEST_SKIP() << reason;
    }

    // Every stored document, temporaries included, by its path below the base.
    std::set<std::string> StoredFiles() const
    {
        // Paths are cut after the base and its separator: with the base /t/base, which is 7
        // characters, /t/base/40/a.xml is cut at 8 and gives 40/a.xml.
        std::set<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(program.Base()))
            if (entry.is_regular_file())
                files.insert(entry.path().string().substr(program.Base().string().size() + 1));
        return files;
    }

    std::vector<fs::path> SampleArchives(const std::string& folder) const
    {
        std::vector<fs::path> archives;
        for (const auto& sample : FiledSamples()) {
            archives.push_back(program.Work() / folder / (sample.file + ".zip"));
            WriteSampleArchive(sample, archives.back());
        }
        return archives;
    }

    // The order of these two members matters: mount takes its folders from program, and is
    // destroyed first, so the file system is unmounted before the scratch space goes.
    LandexProgram program;
    Mount mount{GetParam().kind, program.Work(), program.Base()};
};

TEST_P(OfficeFileSystem, ImportsExportsAndSearches)
{
    const auto archives = SampleArchives("incoming");
    const auto imported = program.Run({"import", (program.Work() / "incoming").string()});
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;

    // Documents of one number and date but of other contents are kept beside each other, never replaced.
    const auto sample = FiledSamples().front();
    // The versions made from this differ only by an XML comment at the end, so number and date
    // stay the same while the bytes do not.
    const auto original = ReadText(SamplesFolder() / sample.file);
    for (int version = 2; version <= 3; ++version) {
        const auto archive = program.Work() / ("look-alike-" + std::to_string(version) + ".zip");
        testsupport::WriteZip(archive, {{sample.file, original + "<!-- version " + std::to_string(version) + " -->"}});
        const auto result = program.Run({"import", archive.string()});
        EXPECT_EQ(result.status, 0) << result.out << result.err;
    }
    const auto folder = StoredFolder(sample);
    const auto stem = (folder / StoredStem(sample)).string();
    const auto files = StoredFiles();
    // The first copy keeps the plain name and the look-alikes get (2) and (3), each with an
    // archive of its own.
    for (const auto& name :
         {stem + ".xml", stem + ".zip", stem + " (2).xml", stem + " (2).zip", stem + " (3).xml", stem + " (3).zip"})
        EXPECT_EQ(files.count(name), 1u) << name;
    EXPECT_EQ(ReadText(program.Base() / (stem + ".xml")), original);
    for (const auto& name : files)
        EXPECT_EQ(name.find(".landex-"), std::string::npos) << "a temporary is left: " << name;

    const auto searched = program.Run({"search", "*"});
    EXPECT_EQ(searched.status, 0) << searched.err;
    // One line for each document: the samples plus the two look-alikes, so five samples would give
    // seven lines. The export below must reach the same count.
    EXPECT_EQ(Lines(searched.out).size(), archives.size() + 2) << searched.out;

    const auto target = program.Work() / "exported";
    fs::create_directories(target);
    const auto exported = program.Run({"export", "--to", target.string(), "--mask", "*"});
    EXPECT_EQ(exported.status, 0) << exported.out << exported.err;
    EXPECT_EQ(LastLine(exported.out), "Выгружено записей: " + std::to_string(archives.size() + 2) + ", с ошибкой: 0.");
}

// An item in capitals (DOC.XML) of a number and date already stored as .xml: where names are compared without
// regard to case both are one name. The same document replaces its copy; another is kept beside it.
TEST_P(OfficeFileSystem, ALookAlikeInCapitalsIsKeptBesideAndTheSameDocumentReplacesItsCopy)
{
    const auto sample = FiledSamples().front();
    const auto original = ReadText(SamplesFolder() / sample.file);
    // Packs the bytes as the single item of an archive named after it, so each call with another
    // name leaves the earlier archives in place.
    const auto archive = [&](const std::string& name, const std::string& bytes) {
        const auto path = program.Work() / (name + ".zip");
        testsupport::WriteZip(path, {{name, bytes}});
        return path.string();
    };
    ASSERT_EQ(program.Run({"import", archive(sample.file, original)}).status, 0);

    const auto same = program.Run({"import", archive("DOC.XML", original)});
    const auto other = program.Run({"import", archive("OTHER.XML", original + "<!-- another -->")});

    EXPECT_EQ(same.status, 0) << same.out << same.err;
    EXPECT_EQ(other.status, 0) << other.out << other.err;
    const auto stem = (StoredFolder(sample) / StoredStem(sample)).string();
    auto files = StoredFiles();
    // The program's journal lies in the base too but is no document, so it is left out of the
    // exact comparison.
    std::erase_if(files, [](const std::string& name) { return name.starts_with(".landex.journal/"); });
    // The whole set is compared, so an extra file fails as well. Had DOC.XML been kept as a
    // document of its own, it would have taken (2) and the other one (3).
    EXPECT_EQ(files, (std::set<std::string>{stem + ".xml", stem + ".inf", stem + ".zip", stem + " (2).XML",
                                            stem + " (2).inf", stem + " (2).zip"}));
    EXPECT_EQ(ReadText(program.Base() / (stem + ".xml")), original);
}

// Both folders hold the same samples, so the two processes try to store the same documents under
// the same names at the same time.
TEST_P(OfficeFileSystem, TwoImportsAtOnceStoreEveryDocumentOnce)
{
    SampleArchives("first");
    SampleArchives("second");
    // Each run's output in a file of its own.
    const auto run = [&](const std::string& folder) {
        auto result =
            program.RunWithOutput(program.Work() / (folder + ".out"), {"import", (program.Work() / folder).string()});
        // RunWithOutput leaves out empty, so the text is filled in here for the failure messages.
        result.out = ReadText(program.Work() / (folder + ".out"));
        return result;
    };
    // launch::async forces a thread of its own. A deferred call would start only at get, after the
    // second import had ended, and the two would never overlap.
    auto first = std::async(std::launch::async, [&] { return run("first"); });
    const auto second = run("second");
    const auto one = first.get();

    EXPECT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(second.status, 0) << second.out;
    std::size_t documents = 0;
    for (const auto& name : StoredFiles()) {
        EXPECT_EQ(name.find(".landex-"), std::string::npos) << "a temporary is left: " << name;
        EXPECT_EQ(name.find(" (2)"), std::string::npos) << "the same document stored twice: " << name;
        // Adds 1 for each .xml file and 0 for the archives and .inf files stored beside it.
        documents += fs::path(name).extension() == ".xml";
    }
    EXPECT_EQ(documents, FiledSamples().size()) << one.out << second.out << testing::PrintToString(StoredFiles());
}

INSTANTIATE_TEST_SUITE_P(Mounts, OfficeFileSystem,
                         testing::Values(FileSystemCase{"FuseFat", Kind::Fat}, FileSystemCase{"Sshfs", Kind::Sshfs}),
                         [](const testing::TestParamInfo<FileSystemCase>& param) {
                             // Names the cases FuseFat and Sshfs in the test list, where
                             // googletest would otherwise number them 0 and 1.
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace clitest
