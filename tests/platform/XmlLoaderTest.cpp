// The loader's bounds on hostile documents: attributes per element, memory, a source that fails. Each leaves
// the next document of the run unaffected.
#include "platform/XmlLoader.h"
#include "TestSupport.h"
#include "platform/AttributeCounter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::WriteText;

// All other options keep their defaults, so a test that uses this varies the memory bound alone.
platform::XmlLoadOptions Limited(size_t bytes)
{
    platform::XmlLoadOptions options;
    options.memoryLimit = bytes;
    return options;
}

// Gives, for a count of 2, the text " a0='0' a1='1'". The names differ because XML refuses a
// repeated attribute in one element, and the leading space lets the text follow an element name or
// another attribute directly.
std::string Attributes(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    return text;
}

TEST(AttributeCounter, CountsOnlyTheAttributesOfStartTags)
{
    // Every case runs against a bound of 10. The namespace case holds one xmlns declaration and
    // ten attributes, 11 in all, so it is past the bound. The '=' case holds only two attributes
    // among many more equals signs, so a counter of bare '=' characters would refuse it.
    const struct
    {
        const char* what;
        std::string text;
        bool within;
    } cases[] = {
        {"at the bound", "<doc" + Attributes(10) + "/>", true},
        {"one past the bound", "<doc><e" + Attributes(11) + "></e></doc>", false},
        {"namespace declarations count", "<doc xmlns:a='1'" + Attributes(10) + "/>", false},
        {"'=' inside values and text", "<doc a='=====' b=\"=''=\">== == == == == == == == == == ==</doc>", true},
        {"'>' inside a value", "<doc a='>'" + Attributes(10) + "/>", false},
        {"comments, sections, instructions and a declaration",
         "<!DOCTYPE doc [<!ENTITY e '= = = = = = = = = = = ='>]><?pi a=1 b=2 c=3 d=4 e=5 f=6 g=7 h=8 i=9 j=10 k=11?>"
         "<doc><!-- a=1 b=2 c=3 d=4 e=5 f=6 g=7 h=8 i=9 j=10 k=11 --><![CDATA[ <x a=1 b=2 c=3 d=4 e=5 f=6 g=7 h=8 "
         "i=9 j=10 k=11> ]]></doc>",
         true},
        {"after a comment", "<!-- - -- ---><doc" + Attributes(11) + "/>", false},
    };
    for (const auto& c : cases) {
        // The counter carries its state from one call of Scan to the next, so each of the two
        // passes needs one of its own.
        platform::AttributeCounter whole(10);
        EXPECT_EQ(whole.Scan(c.text.data(), c.text.size()), c.within) << c.what;
        // The same when the bytes come one at a time.
        platform::AttributeCounter bytewise(10);
        // Scan stands to the left of && so that it still receives every byte after a refusal. One
        // false answer anywhere makes the whole pass false.
        bool within = true;
        for (const char ch : c.text)
            within = bytewise.Scan(&ch, 1) && within;
        EXPECT_EQ(within, c.within) << c.what << ", byte by byte";
    }
}

// The test framework builds a new fixture for each test, so the scratch folder and the collected
// messages are not shared between tests.
class XmlLoader : public testing::Test
{
protected:
    // Each call overwrites doc.xml and reports into the fixture's collector, which is what
    // Messages() prints when an expectation fails.
    platform::XmlDocPtr LoadText(const std::string& text, const platform::XmlLoadOptions& options = {})
    {
        const auto path = scratch / "doc.xml";
        WriteText(path, text);
        return platform::LoadXml(path.u16string(), options, messages);
    }

    // The loader still reads an ordinary document after whatever came before.
    void ExpectNextDocumentLoads()
    {
        // A collector of its own makes the check for emptiness speak of this document alone, not
        // of the failure provoked before it.
        platform::XmlMessages fresh;
        const auto path = scratch / "next.xml";
        WriteText(path, "<doc><a>1</a></doc>");
        const auto doc = platform::LoadXml(path.u16string(), {}, fresh);
        // A failed ASSERT returns from this helper only; the test that called it goes on.
        ASSERT_TRUE(doc) << platform::ToUtf8(fresh.Text());
        EXPECT_TRUE(fresh.Empty()) << platform::ToUtf8(fresh.Text());
    }

    std::string Messages() const { return platform::ToUtf8(messages.Text()); }

    testsupport::ScratchDir scratch;
    platform::XmlMessages messages;
};

TEST_F(XmlLoader, ElementWithTooManyAttributesIsRefusedBeforeTheParserSeesIt)
{
    const auto count = platform::MaxAttributesPerElement;
    EXPECT_TRUE(LoadText("<doc" + Attributes(count) + "/>")) << Messages();
    // The first count is the smallest that must be refused. The second is far past it, to show
    // that the answer does not depend on how large the excess is.
    for (const size_t many : {count + 1, size_t{100000}}) {
        platform::XmlMessages own;
        const auto path = scratch / "many.xml";
        WriteText(path, "<doc><e" + Attributes(many) + "/></doc>");
        EXPECT_FALSE(platform::LoadXml(path.u16string(), {}, own));
        // Searching backwards from position 0 can match only at the very start, so the refusal has
        // to be the first thing reported, ahead of any parser message.
        EXPECT_EQ(platform::ToUtf8(own.Text()).rfind("An element has more than 1000 attributes", 0), 0u)
            << platform::ToUtf8(own.Text());
        ExpectNextDocumentLoads();
    }
}

TEST_F(XmlLoader, DocumentPastTheMemoryLimitFailsWithAClearError)
{
    // The text comes to about 1.3 million bytes, so the source alone is larger than the 1 MiB
    // limit, before any tree is built from it.
    std::string text = "<doc>";
    for (int i = 0; i < 50000; ++i)
        text += "<e n='" + std::to_string(i) + "'>text " + std::to_string(i) + "</e>";
    text += "</doc>";
    // Repeating the failure shows that one refused document leaves nothing behind that would
    // change the next refusal or the ordinary load after it.
    for (int round = 0; round < 3; ++round) {
        platform::XmlMessages own;
        const auto path = scratch / "big.xml";
        WriteText(path, text);
        EXPECT_FALSE(platform::LoadXml(path.u16string(), Limited(size_t{1} << 20), own));
        EXPECT_NE(platform::ToUtf8(own.Text()).find("The document does not fit in memory: 1 MiB"), std::string::npos)
            << platform::ToUtf8(own.Text());
        ExpectNextDocumentLoads();
    }
    // The same text loads under a wider limit, which proves that its size was refused above and
    // not its content.
    EXPECT_TRUE(LoadText(text, Limited(size_t{256} << 20))) << Messages();
}

TEST_F(XmlLoader, WhatTheSourceRaisesReachesTheCaller)
{
    const std::string text = "<doc>" + std::string(100000, 'x') + "</doc>";
    size_t at = 0;
    // The source fails only once more than 5000 bytes are out, so the parser is already at work.
    // With a capacity of 4000 it serves the calls at 0 and 4000 and throws on the one at 8000;
    // with a very large capacity it throws on the second call.
    const platform::XmlByteSource failing = [&](char* buffer, size_t capacity) -> size_t {
        if (at > 5000)
            throw std::runtime_error("the archive is damaged");
        const size_t n = std::min(capacity, text.size() - at);
        std::copy_n(text.data() + at, n, buffer);
        at += n;
        return n;
    };
    EXPECT_THROW(
        {
            try {
                // The inner handler checks the text and rethrows, leaving the outer macro to check
                // the type.
                platform::LoadXml(u"doc.xml", failing, {}, messages);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "the archive is damaged");
                throw;
            }
        },
        std::runtime_error);
    ExpectNextDocumentLoads();
}

// A real allocation failure (the address space limited in a child): the parser stops, no exception crosses
// its frames, and the next document of the child loads.
TEST_F(XmlLoader, AllocationFailureInsideTheParserLeavesTheNextDocumentUnaffected)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit leaves";
#else
    std::string text = "<doc>";
    for (int i = 0; i < 400000; ++i)
        text += "<e n='" + std::to_string(i) + "'/>";
    text += "</doc>";
    const auto path = scratch / "big.xml";
    // The big file is written before the fork, so the address space limit cannot hinder its
    // making.
    WriteText(path, text);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so neither the fixture's cleanup nor the test framework's
    // reporting runs a second time in it.
    if (child == 0) {
        // Initialised before the limit is set, so that the shortage falls on the load and not on
        // this set-up.
        platform::InitXml();
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        std::string status;
        {
            std::FILE* self = std::fopen("/proc/self/statm", "r");
            unsigned long pages = 0;
            if (self == nullptr || std::fscanf(self, "%lu", &pages) != 1)
                ::_exit(3);
            std::fclose(self);
            // The first field of statm is the size of the process in pages, so the limit is what
            // the child already occupies plus 48 MiB. With 50000 pages of 4096 bytes that is
            // 204800000 + 50331648 = 255131648 bytes.
            limit.rlim_cur = pages * ::sysconf(_SC_PAGESIZE) + (size_t{48} << 20);
        }
        ::setrlimit(RLIMIT_AS, &limit);
        platform::XmlMessages own;
        // A null document is not enough: the failure must also have left a message.
        const bool failed = !platform::LoadXml(path.u16string(), {}, own) && !own.Empty();
        platform::XmlMessages next;
        const auto small = scratch / "small.xml";
        WriteText(small, "<doc/>");
        const bool loaded = platform::LoadXml(small.u16string(), {}, next) != nullptr;
        ::_exit(failed && loaded ? 0 : failed ? 1 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A crash in the parser shows as a signal rather than an exit code, so this is checked before
    // the code is read. Code 3 means that the child could not read its own size.
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the next document failed; 2: the big one loaded";
#endif
}

} // namespace
