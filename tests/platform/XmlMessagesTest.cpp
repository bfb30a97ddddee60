// The collectors of libxml2's and libxslt's messages: each thread's messages reach its own collector, whichever
// collectors of other threads came or went meanwhile (the window reads documents on several threads at once).
#include "platform/XmlMessages.h"
#include "platform/Text.h"

#include <gmock/gmock.h>
#include <libxslt/xsltutils.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

using testing::HasSubstr;
using testing::Not;

// The steps two threads take in turn.
class Steps
{
public:
    void Reach(int step)
    {
        const std::lock_guard lock(mutex_);
        reached_ = step;
        changed_.notify_all();
    }
    void Await(int step)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return reached_ >= step; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int reached_ = 0;
};

// What libxslt raises outside a transform (a stylesheet it cannot compile, a read its security refuses); it
// heads the text with a line of its own.
void RaiseXsltMessage(const char* text)
{
    xsltTransformError(nullptr, nullptr, nullptr, "%s\n", text);
}

std::string TextOf(const platform::XmlMessages& messages)
{
    return platform::ToUtf8(messages.Text());
}

TEST(XmlMessages, AThreadsMessagesReachItsOwnCollectorWhateverOtherThreadsDid)
{
    Steps steps;
    std::optional<platform::XmlMessages> first;
    first.emplace();
    std::string workerText;
    std::thread worker([&] {
        platform::XmlMessages own;
        steps.Reach(1);
        steps.Await(2);
        RaiseXsltMessage("from the worker");
        workerText = TextOf(own);
        steps.Reach(3);
        steps.Await(4);
    });
    steps.Await(1);
    // The collector made first goes while the worker's lives on.
    first.reset();
    steps.Reach(2);
    steps.Await(3);
    {
        platform::XmlMessages later;
        RaiseXsltMessage("from the first thread");
        EXPECT_THAT(TextOf(later), HasSubstr("from the first thread"));
        EXPECT_THAT(TextOf(later), Not(HasSubstr("worker")));
    }
    steps.Reach(4);
    worker.join();
    EXPECT_THAT(workerText, HasSubstr("from the worker"));
    EXPECT_THAT(workerText, Not(HasSubstr("first thread")));
}

TEST(XmlMessages, ANestedCollectorTakesTheMessagesWhileItLives)
{
    platform::XmlMessages outer;
    {
        platform::XmlMessages inner;
        RaiseXsltMessage("inner");
        EXPECT_THAT(TextOf(inner), HasSubstr("inner"));
    }
    RaiseXsltMessage("outer");
    EXPECT_THAT(TextOf(outer), HasSubstr("outer"));
    EXPECT_THAT(TextOf(outer), Not(HasSubstr("inner")));
}

} // namespace
