/*
 * Sets up a scratch copy of the program and runs it as a child process, giving back its exit
 * status and what it wrote. The constructor lays out the folders, the environment and Landex.ini,
 * and the public Run methods all pass through Start, which redirects the child's streams to files
 * or a pseudo-terminal and waits for it. RunAsOrdinaryUser changes how later runs are started,
 * through the command prefix that Start puts before the program. Engine loads the library from the
 * same folder into the test's own process. The free functions at the end split and convert output
 * for comparison.
 */
#include "LandexProgram.h"

#include "platform/Text.h"

#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace clitest {

namespace {

void CopyInto(const fs::path& file, const fs::path& folder)
{
    fs::copy_file(file, folder / file.filename(), fs::copy_options::overwrite_existing);
}

// Builds the null-terminated array that posix_spawn expects. The pointers lead into the strings'
// own buffers, so the vector must outlive them and stay unchanged while they are in use.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Reads what the child writes to the terminal until it exits, so a full terminal never blocks it.
int WaitReading(pid_t child, int terminal, std::string& output)
{
    int status = 0;
    // While data keeps coming the loop goes on reading; only when a read brings nothing, or 50 ms
    // pass in silence, does it ask whether the child has ended. WNOHANG keeps that question from
    // blocking, so the terminal is soon read again.
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        if (::poll(&ready, 1, 50) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(terminal, buffer, sizeof buffer);
            if (n > 0) {
                output.append(buffer, static_cast<size_t>(n));
                continue;
            }
        }
        if (::waitpid(child, &status, WNOHANG) == child)
            break;
    }
    // The child may have written between the last read and its exit. This takes what is left
    // without waiting; a read on the terminal's master side fails on Linux once the other side is
    // closed and empty, which ends the loop as well.
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        char buffer[4096];
        ssize_t n = 0;
        if (::poll(&ready, 1, 0) <= 0 || (n = ::read(terminal, buffer, sizeof buffer)) <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
    }
    return status;
}

} // namespace

// The environment is set for the whole test process, not for this object alone: every later run
// inherits it, so with two objects alive the folders of the one made last apply.
LandexProgram::LandexProgram(bool withLibrary)
{
    fs::create_directories(Folder());
    fs::create_directories(Base());
    fs::create_directories(Temp());
    fs::create_directories(Work());
    // The working folder and the user's own configuration of the program and of the in-process engine
    // alike: a Landex.ini of the user's would otherwise win over the scratch one.
    ::setenv("TMPDIR", Temp().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (scratch_ / "cache").c_str(), 1);
    // Only the program's own way of finding its library counts: RUNPATH $ORIGIN, or its folder.
    ::unsetenv("LD_LIBRARY_PATH");
    CopyInto(LANDEX_CLI_BINARY, Folder());
    if (withLibrary)
        CopyInto(LANDEX_STORE_LIBRARY, Folder());
    // The modules that carry GDAL and SQLite, loaded beside the program when a command needs them.
    for (const char* name : {"LandexGdal.so", "LandexSqlite.so"})
        CopyInto(fs::path(LANDEX_PROGRAM_DIR) / name, Folder());
    // The message catalogues are part of the program folder too.
    if (fs::exists(fs::path(LANDEX_PROGRAM_DIR) / "locale"))
        fs::copy(fs::path(LANDEX_PROGRAM_DIR) / "locale", Folder() / "locale", fs::copy_options::recursive);
    // These are copied only where they exist, while a missing binary, library or module above
    // makes copy_file throw and the constructor fail.
    for (const char* name : {"Landex.xsl", "Landex.xsd", "Card.xsl"})
        if (fs::exists(fs::path(LANDEX_PROGRAM_DIR) / name))
            CopyInto(fs::path(LANDEX_PROGRAM_DIR) / name, Folder());
    // The dictionaries and the content stylesheet, each in its folder.
    for (const char* folder : {"dict", "content"})
        if (fs::exists(fs::path(LANDEX_PROGRAM_DIR) / folder))
            fs::copy(fs::path(LANDEX_PROGRAM_DIR) / folder, Folder() / folder, fs::copy_options::recursive);
    testsupport::WriteText(Folder() / "Landex.ini",
                           "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" + Base().string() + "\n");
}

RunResult LandexProgram::Run(const std::vector<std::string>& arguments, const std::string& input,
                             ErrorStream errorStream) const
{
    return Start(arguments, input, errorStream, {});
}

RunResult LandexProgram::RunIn(const fs::path& folder, const std::vector<std::string>& arguments) const
{
    return Start(arguments, {}, ErrorStream::File, folder);
}

RunResult LandexProgram::RunWithOutput(const fs::path& output, const std::vector<std::string>& arguments) const
{
    return Start(arguments, {}, ErrorStream::File, {}, output);
}

// Writes the input to a file, lists the redirections, spawns the program, waits for it and
// collects its output. Input comes from a file, so an empty one gives the program end of file at
// once rather than the test's own standard input.
RunResult LandexProgram::Start(const std::vector<std::string>& arguments, const std::string& input,
                               ErrorStream errorStream, const fs::path& folder, const fs::path& output) const
{
    const auto in = scratch_ / "stdin", out = scratch_ / "stdout", err = scratch_ / "stderr";
    testsupport::WriteText(in, input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they are added, before the program starts.
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    const auto outPath = output.empty() ? out : output;
    int terminal = -1;
    // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal. grantpt
    // and unlockpt must both succeed before the child can open the other side by its ptsname.
    if (errorStream != ErrorStream::File) {
        terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0)
            throw std::runtime_error("no pseudo-terminal");
    }
    if (errorStream == ErrorStream::OutputTerminal)
        posix_spawn_file_actions_addopen(&actions, 1, ::ptsname(terminal), O_RDWR | O_NOCTTY, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errorStream == ErrorStream::Terminal) {
        posix_spawn_file_actions_addopen(&actions, 2, ::ptsname(terminal), O_RDWR | O_NOCTTY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // Added after the opens, so a relative output path is still resolved in the test's own folder
    // and not in this one.
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // With no other user set, argv[0] is landex itself. Otherwise it is setpriv, followed by its
    // options and "--", and landex with its arguments comes after them for setpriv to start.
    std::vector<std::string> argv = runAs_;
    argv.push_back((Folder() / "landex").string());
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Taken only once argv is complete: another push_back could move the strings and leave these
    // pointers dangling.
    auto argvPointers = Pointers(argv);
    pid_t child = 0;
    // The environment is the test's own, which the constructor pointed at the scratch folders.
    const int spawned = ::posix_spawn(&child, argv[0].c_str(), &actions, nullptr, argvPointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno, so the text is made from that
    // value.
    if (spawned != 0)
        throw std::runtime_error("cannot start landex: " + std::string(std::strerror(spawned)));

    RunResult result;
    int status = 0;
    // A terminal holds little unread data, so it has to be emptied while the child runs; files
    // take everything, and a plain wait is enough.
    if (terminal >= 0) {
        status = WaitReading(child, terminal, errorStream == ErrorStream::Terminal ? result.err : result.out);
        ::close(terminal);
    } else {
        ::waitpid(child, &status, 0);
    }
    // The stream that went to the terminal is already in the result; the other one is read from
    // its file here. Output sent to the caller's own file is left there.
    if (errorStream != ErrorStream::Terminal)
        result.err = testsupport::ReadText(err);
    if (output.empty() && errorStream != ErrorStream::OutputTerminal)
        result.out = testsupport::ReadText(out);
    // A child killed by a signal gets 128 plus its number, as in a shell: signal 11 gives 139,
    // which a test can tell from an ordinary failure.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

bool LandexProgram::RunAsOrdinaryUser(std::string& reason)
{
    if (::geteuid() != 0)
        return true;
    constexpr uid_t Nobody = 65534;
    const std::vector<std::string> runAs{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    if (!fs::exists(runAs.front())) {
        reason = "setpriv (util-linux) is not installed";
        return false;
    }
    ::lchown(scratch_.path().c_str(), Nobody, Nobody);
    // The iterator does not yield the top folder, hence the separate call above. lchown changes a
    // link itself and not the file it leads to, which may lie outside the scratch space.
    for (const auto& entry : fs::recursive_directory_iterator(scratch_.path()))
        ::lchown(entry.path().c_str(), Nobody, Nobody);
    // Set before the trial run, because Run reads it through Start; cleared again if that run
    // fails, so later runs go back to the current user.
    runAs_ = runAs;
    // Every folder above the scratch space must let that user through.
    if (Run({"--version"}).status != 0) {
        runAs_.clear();
        reason = "an ordinary user cannot reach " + scratch_.path().string();
        return false;
    }
    return true;
}

// The library is not closed again, as the returned engine runs code inside it. RTLD_NOW resolves
// every function at loading, so an unresolved one is reported here and not at some later call.
IDataBasePtr LandexProgram::Engine() const
{
    void* library = ::dlopen((Folder() / LandexStoreLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw std::runtime_error(::dlerror());
    auto factory = reinterpret_cast<TXMLDataBaseFactory>(::dlsym(library, XMLDataBaseFactoryName));
    if (!factory)
        throw std::runtime_error("no factory");
    const platform::WideString folder(Folder().u16string());
    IDataBasePtr engine;
    factory(engine.Put(), folder.c_bstr());
    return engine;
}

// "a\nb" and "a\nb\n" both give a and b, "a\n\nb" keeps the empty line between them, and empty
// text gives no lines. With '\0' as terminator a line break stays part of the entry.
std::vector<std::string> Lines(const std::string& text, char terminator)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == terminator) {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Goes by Lines, so text ending in two line breaks has an empty last line.
std::string LastLine(const std::string& text)
{
    const auto lines = Lines(text);
    return lines.empty() ? std::string() : lines.back();
}

std::vector<std::string> ToUtf8(const TStringDynArray& entries)
{
    std::vector<std::string> lines;
    for (const auto& entry : entries)
        lines.push_back(platform::ToUtf8(entry));
    return lines;
}

} // namespace clitest
