#pragma once
// The real landex binary in a scratch program folder of its own (copied there, so $ORIGIN finds the
// library copied beside it), with Landex.ini pointing at a scratch base; TMPDIR and XDG_CONFIG_HOME
// point into the scratch folder too.

#include "TestSupport.h"
#include "engine/DataBase.Intf.h"

#include <string>
#include <vector>

namespace clitest {

namespace fs = std::filesystem;

struct RunResult
{
    int status = -1;
    std::string out;
    std::string err;
};

// Where the program's standard error goes: a file read back, or a terminal (a pseudo-terminal); with
// OutputTerminal standard output goes to the terminal instead, and standard error to a file.
enum class ErrorStream
{
    File,
    Terminal,
    OutputTerminal
};

class LandexProgram
{
public:
    explicit LandexProgram(bool withLibrary = true);

    fs::path Folder() const { return scratch_ / "program"; }
    fs::path Base() const { return scratch_ / "base"; }
    fs::path Temp() const { return scratch_ / "tmp"; }
    // A fresh folder of the scratch space for the test's own files.
    fs::path Work() const { return scratch_ / "work"; }

    RunResult Run(const std::vector<std::string>& arguments, const std::string& input = {},
                  ErrorStream errorStream = ErrorStream::File) const;
    // Runs the program with the given current folder.
    RunResult RunIn(const fs::path& folder, const std::vector<std::string>& arguments) const;
    // Runs the program with standard output going to the given file; RunResult::out stays empty.
    RunResult RunWithOutput(const fs::path& output, const std::vector<std::string>& arguments) const;

    // An engine of this program folder in the test's own process, to compare the program's output with.
    IDataBasePtr Engine() const;

    // Run as root, later runs are an ordinary user's (nobody), the scratch space as it stands handed to
    // them: a folder root made without access, or left mode 000, is then one the program cannot read.
    // False, with the reason, where that user cannot reach the scratch space; run as another user, true.
    bool RunAsOrdinaryUser(std::string& reason);

private:
    RunResult Start(const std::vector<std::string>& arguments, const std::string& input, ErrorStream errorStream,
                    const fs::path& folder, const fs::path& output = {}) const;

    testsupport::ScratchDir scratch_;
    std::vector<std::string> runAs_; // the command that starts the program as another user
};

// Lines of a program's output; the last line's terminator is not followed by an empty line.
std::vector<std::string> Lines(const std::string& text, char terminator = '\n');
// The last line of a program's output, empty when there is none.
std::string LastLine(const std::string& text);
std::vector<std::string> ToUtf8(const TStringDynArray& entries);

} // namespace clitest
