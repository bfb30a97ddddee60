// The temporary folder: the user's own private one, also when another user took its name first, and /tmp
// when TMPDIR names no folder.
#include "platform/SystemFolders.h"
#include "TestSupport.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testsupport::U16;

// Sets (or with nullopt unsets) an environment variable for the scope.
class ScopedEnv
{
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the object; the callers
    // pass literals.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        // Copied before the change, because setenv may invalidate the text that getenv points to.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        // A variable that was not set before is removed again, which is not the same as setting it
        // to an empty value.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// For user id 1000 this gives landex-1000.
std::string UsualName()
{
    return "landex-" + std::to_string(::getuid());
}

// What already stands at the usual name when the folder is asked for.
enum class Squat
{
    OpenToAll, // a folder anyone may enter (what another user's folder is to us)
    Link,      // a link to a folder elsewhere
    File,
};

struct SquatCase
{
    const char* name;
    Squat squat;
    bool runtimeFolder; // whether $XDG_RUNTIME_DIR names a private folder
};

void PrintTo(const SquatCase& c, std::ostream* out)
{
    *out << c.name;
}

class TakenTempFolder : public testing::TestWithParam<SquatCase>
{
protected:
    testsupport::ScratchDir scratch;
};

// Puts something unusable at the usual name and expects a private folder under another one: inside
// the runtime folder if there is one, otherwise beside the taken name.
TEST_P(TakenTempFolder, GivesAPrivateFolderElsewhere)
{
    const auto root = scratch / "tmp";
    const auto taken = root / UsualName();
    fs::create_directories(root);
    switch (GetParam().squat) {
    case Squat::OpenToAll:
        fs::create_directories(taken);
        // Set separately, because the umask cuts the mode that a new folder gets.
        fs::permissions(taken, fs::perms::all);
        break;
    case Squat::Link:
        fs::create_directories(scratch / "elsewhere");
        // The target belongs to the same user, so a check of the owner that followed the link
        // would not notice it.
        fs::create_directory_symlink(scratch / "elsewhere", taken);
        break;
    case Squat::File:
        testsupport::WriteText(taken, "");
        break;
    }
    const auto runtime = scratch / "run";
    fs::create_directories(runtime);
    // Mode 0700, so that the runtime folder counts as private.
    fs::permissions(runtime, fs::perms::owner_all);
    // Stays in force to the end of the test, so both calls below see the same environment.
    ScopedEnv env("XDG_RUNTIME_DIR", GetParam().runtimeFolder ? std::optional(runtime.string()) : std::nullopt);

    const auto folder = platform::PrivateTempFolder(U16(root));

    // The result ends in a slash, which is cut off for the check.
    EXPECT_TRUE(platform::IsPrivateFolder(folder.substr(0, folder.size() - 1))) << platform::ToUtf8(folder);
    EXPECT_NE(folder, U16(taken) + u"/");
    // Without a runtime folder the taken path is expected as the start of the result, though not
    // as the whole of it: for landex-1000 the name must go on after the number.
    const auto expected = GetParam().runtimeFolder ? runtime / "landex" : taken;
    EXPECT_EQ(platform::ToUtf8(folder).rfind(expected.string(), 0), 0u) << platform::ToUtf8(folder);
    // The same folder for the rest of the run, not a new one per call.
    EXPECT_EQ(platform::PrivateTempFolder(U16(root)), folder);
    if (GetParam().squat == Squat::Link) {
        // Nothing may have been created through the link.
        EXPECT_TRUE(fs::is_empty(scratch / "elsewhere"));
    }
}

INSTANTIATE_TEST_SUITE_P(Squats, TakenTempFolder,
                         testing::Values(SquatCase{"OpenFolderBeside", Squat::OpenToAll, false},
                                         SquatCase{"LinkBeside", Squat::Link, false},
                                         SquatCase{"FileBeside", Squat::File, false},
                                         SquatCase{"OpenFolderRuntime", Squat::OpenToAll, true},
                                         SquatCase{"LinkRuntime", Squat::Link, true}),
                         [](const testing::TestParamInfo<SquatCase>& param) { return std::string(param.param.name); });

TEST(TempFolder, TheUsualNameIsMadePrivate)
{
    testsupport::ScratchDir scratch;

    const auto folder = platform::PrivateTempFolder(scratch.u16());

    // With the name free, it is used as it stands, with no addition.
    EXPECT_EQ(folder, U16(scratch / UsualName()) + u"/");
    EXPECT_TRUE(platform::IsPrivateFolder(U16(scratch / UsualName())));
}

TEST(TempFolder, ATmpdirThatNamesNoFolderFallsBackToTmp)
{
    testsupport::ScratchDir scratch;
    testsupport::WriteText(scratch / "file", "");
    for (const auto& tmpdir : {scratch / "missing", scratch / "file"}) {
        // Ends with each pass, so the variable is restored before the next value is set.
        ScopedEnv env("TMPDIR", tmpdir.string());
        EXPECT_EQ(platform::ToUtf8(platform::UserTempFolder()).rfind("/tmp/", 0), 0u) << tmpdir;
    }
    // The counterpart: a TMPDIR that names a real folder is used, with a slash added.
    ScopedEnv env("TMPDIR", scratch.path().string());
    EXPECT_EQ(platform::UserTempFolder(), scratch.u16() + u"/");
}

} // namespace
