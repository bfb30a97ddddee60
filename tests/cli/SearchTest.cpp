// landex find and landex search print what the engine finds, one path per line, in its order.
#include "CliFixture.h"

#include "platform/Text.h"

#include <unistd.h>

namespace clitest {
namespace {

using SearchTest = FiledBaseTest;

using SearchOperation = void (IDataBase::*)(const std::u16string&);

// One run of the program with the standard error and status it must give. The expected standard
// output has no field, because the test takes it from the engine.
struct SearchCase
{
    std::string command;
    std::vector<std::string> terms;
    std::string err = {}; // the entries that found nothing, named on standard error when others found some
    int status = 0;       // 1 when any entry found nothing, as grep fails when nothing matches
};

// Gives the engine method behind a subcommand as a member pointer, so one loop can drive both. Any
// command other than "find" gets the mask search.
SearchOperation OperationOf(const std::string& command)
{
    return command == "find" ? &IDataBase::FindbyNumList : &IDataBase::FindByMaskList;
}

// Joins the arguments with line breaks into the single list the engine takes; no arguments give an
// empty list.
std::u16string ListOf(const std::vector<std::string>& terms)
{
    std::string text;
    for (const auto& term : terms)
        text += (text.empty() ? "" : "\n") + term;
    return platform::FromUtf8(text);
}

TEST_F(SearchTest, OutputIsWhatTheEngineFinds)
{
    // One argument may hold several entries: "40:27, 99, 21:02, 40 28" is four, of which 99 and 40
    // 28 find nothing and are named. When nothing at all is found, search stays silent and only
    // the status tells, as with "99*", while find names even a lone entry, as with 99:99.
    const SearchCase cases[] = {
        {"find", {}},
        {"find", {"40"}},
        {"find", {"40:27"}},
        {"find", {"40 27 000000 171"}},
        {"find", {"40:27:040101", "77;01;0004044;3224"}},
        {"find", {"40:27, 21:02"}},
        {"find", {"99:99"}, "landex: Нет в базе: 99:99\n", 1},
        {"find", {"40:27, 99, 21:02, 40 28"}, "landex: Нет в базе: 99, 40 28\n", 1},
        {"search", {}},
        {"search", {"40"}},
        {"search", {"40 27*"}},
        {"search", {"4*", "7*"}, "", 1},
        {"search", {"*"}},
        {"search", {"40:27:0*"}},
        {"search", {"21:02:010103, 77 01"}},
        {"search", {"99*"}, "", 1},
        {"search", {"40 27*", "21 02 9*", "77 01", "40 9*"}, "landex: Нет в базе: 21 02 9*, 40 9*\n", 1},
    };
    // This engine is called directly in the test, and its answer to the same list is the reference
    // for what the program prints.
    const auto engine = program.Engine();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " " + platform::ToUtf8(ListOf(c.terms)));
        auto arguments = c.terms;
        arguments.insert(arguments.begin(), c.command);
        const auto result = program.Run(arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        ((*engine).*OperationOf(c.command))(ListOf(c.terms));
        // Compared unsorted, so a change in the order of the paths fails too.
        EXPECT_EQ(Lines(result.out), ToUtf8(engine->GetFinedItems()));
    }
}

TEST_F(SearchTest, FindListsAFolderAndSearchFindsDocumentsBelowIt)
{
    // A full number makes find list what lies in that number's folder, so the archive comes along
    // with the document.
    const auto found = program.Run({"find", "40:27:000000:171"});
    const auto folder = Building().parent_path();
    std::vector<std::string> lines = Lines(found.out);
    // Sorted because this test is about which paths appear, not their order.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{Building().string(), (folder / (Building().stem().string() + ".zip"))}));

    const auto searched = program.Run({"search", "40 27*"});
    lines = Lines(searched.out);
    std::sort(lines.begin(), lines.end());
    // The mask reaches the documents of both numbers under 40 27, and neither archive is listed.
    EXPECT_EQ(lines, (std::vector<std::string>{Building().string(), Room().string()}));
}

TEST_F(SearchTest, DashReadsTheListFromStandardInput)
{
    // The single term of each case is used twice, as standard input and as an argument. The line
    // ends, "\r\n" among them, must not turn into entries of their own, since an entry that finds
    // nothing would make the status 1.
    const SearchCase cases[] = {
        {"find", {"40:27\n77:01\n"}},
        {"find", {"40:27,21\r\n"}},
        {"search", {"40 27*\n77*"}},
        {"search", {"21, 40:11:000000:19\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " " + c.terms.front());
        const auto fromInput = program.Run({c.command, "-"}, c.terms.front());
        const auto fromArguments = program.Run({c.command, c.terms.front()});
        EXPECT_EQ(fromInput.status, 0);
        EXPECT_EQ(fromInput.err, "");
        // Without this, two runs that both printed nothing would pass as equal.
        EXPECT_FALSE(fromInput.out.empty());
        EXPECT_EQ(fromInput.out, fromArguments.out);
    }
    // "-" among other arguments stands for the input at its place.
    const auto mixed = program.Run({"find", "21", "-", "77"}, "40:27\n");
    EXPECT_EQ(mixed.out, program.Run({"find", "21", "40:27", "77"}).out);
}

TEST_F(SearchTest, NullEndsEachPathWithNul)
{
    for (const std::string command : {"find", "search"}) {
        SCOPED_TRACE(command);
        // The plain output is the reference: the same paths must come back when the other output
        // is split at NUL.
        const auto lines = program.Run({command, "40:27"});
        const auto nul = program.Run({command, "--null", "40:27"});
        EXPECT_EQ(nul.status, 0);
        ASSERT_FALSE(lines.out.empty());
        // back() on an empty string is undefined, so the test stops here if nothing was printed.
        ASSERT_FALSE(nul.out.empty());
        EXPECT_EQ(nul.out.find('\n'), std::string::npos);
        // The last path is ended by a NUL as well, so the NUL is a terminator and not a separator.
        EXPECT_EQ(nul.out.back(), '\0');
        EXPECT_EQ(Lines(nul.out, '\0'), Lines(lines.out));
        EXPECT_EQ(program.Run({command, "-0", "40:27"}).out, nul.out);
    }
}

TEST_F(SearchTest, OutputThatCannotBeWrittenIsAFailure)
{
    // On Linux /dev/full accepts being opened but refuses every write with "no space left", so the
    // search itself succeeds and only its output fails.
    const auto result = program.RunWithOutput("/dev/full", {"search", "*"});
    EXPECT_EQ(result.status, 1);
    ASSERT_EQ(Lines(result.err).size(), 1u) << result.err;
    EXPECT_EQ(result.err.rfind("landex: ", 0), 0u) << result.err;
}

// Root reads any folder, so as root the program runs as an ordinary user; the system-call seam makes the same
// fault in-process (the engine's mask search tests).
TEST_F(SearchTest, AnUnreadableFolderIsNamedAndTheRestSearchedOrExported)
{
    const auto locked = program.Base() / "21";
    ASSERT_TRUE(fs::is_directory(locked));
    // Taken while the folder can still be read, as the full count to compare with.
    const auto before = Lines(program.Run({"search", "*"}).out);
    fs::create_directories(program.Work() / "out");
    // Permissions do not hold root back, so the locked folder proves nothing unless the program
    // can run as another user; otherwise the test is skipped with the reason.
    if (std::string reason; !program.RunAsOrdinaryUser(reason))
        GTEST_SKIP() << reason;
    fs::permissions(locked, fs::perms::none);
    const auto searched = program.Run({"search", "*"});
    const auto exported = program.Run({"export", "--mask", "*", "--to", (program.Work() / "out").string(), "-q"});
    // Access is given back before the checks, so the folder does not stay locked whatever they
    // find.
    fs::permissions(locked, fs::perms::owner_all);

    const auto named = "landex: " + locked.string() + ": the folder cannot be read and is passed over\n";
    EXPECT_EQ(searched.status, 1);
    EXPECT_EQ(searched.err, named);
    // The locked folder holds one document, the plan 21:02:010103, so exactly one path drops out.
    EXPECT_EQ(Lines(searched.out).size(), before.size() - 1) << searched.out;
    EXPECT_EQ(exported.status, 1);
    EXPECT_EQ(exported.err, named);
    EXPECT_NE(exported.out.find(std::to_string(before.size() - 1)), std::string::npos) << exported.out;
}

// A folder that holds no document and cannot be read, where an office meets one: the file system's own
// lost+found at the base root (root's, without access for anyone else) and a folder left without access
// inside a number's folder. Every document is still listed, exported and checked; the folder is named.
TEST_F(SearchTest, AFolderOfNoDocumentThatCannotBeReadIsNamedAndEveryDocumentListed)
{
    // The listing before either folder exists, which both passes must reproduce.
    const auto before = Lines(program.Run({"search", "*"}).out);
    fs::create_directories(program.Work() / "out");
    if (std::string reason; !program.RunAsOrdinaryUser(reason))
        GTEST_SKIP() << reason;
    // The first folder stands at the base root, the second beside a stored document, so the walk
    // meets an unreadable folder at both depths.
    for (const auto& locked : {program.Base() / "lost+found", Building().parent_path() / "old"}) {
        SCOPED_TRACE(locked.string());
        fs::create_directory(locked);
        fs::permissions(locked, fs::perms::none);
        const auto searched = program.Run({"search", "*"});
        const auto exported = program.Run({"export", "--mask", "*", "--to", (program.Work() / "out").string(), "-q"});
        const auto verified = program.Run({"verify", "--all"});
        // Removed before the checks, so the next pass meets only its own folder and names only
        // that one. An empty folder can be deleted without access to its content.
        fs::remove(locked);

        const auto named = "landex: " + locked.string() + ": the folder cannot be read and is passed over\n";
        EXPECT_EQ(searched.status, 1);
        EXPECT_EQ(searched.err, named);
        // The whole list must match, order included, since the locked folder hides no document.
        EXPECT_EQ(Lines(searched.out), before);
        EXPECT_EQ(exported.status, 1);
        EXPECT_EQ(exported.err, named);
        EXPECT_NE(exported.out.find(std::to_string(before.size())), std::string::npos) << exported.out;
        EXPECT_EQ(verified.err, named);
        // verify prints one line more than there are documents, so a document passed over would
        // show as a shorter output.
        EXPECT_EQ(Lines(verified.out).size(), before.size() + 1) << verified.out;
    }
}

} // namespace
} // namespace clitest
