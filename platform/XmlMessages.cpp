/*
 * Gathers what libxml2 and libxslt report into one list of UTF-8 messages. Structured errors
 * arrive whole, with the collector as their context; generic printf pieces find it through
 * threadMessages and wait in pending_ until a line is complete. Each collector saves the handlers
 * and the collector it displaces and restores them when destroyed, so nested collectors must end
 * in reverse order, on the thread that made them.
 */
#include "platform/XmlMessages.h"

#include "platform/Text.h"

#include <libxml/xmlerror.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace platform {
namespace {

std::string TrimLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Called from libxml2's C frames: nothing may escape.
void OnStructuredError(void* context, xmlErrorPtr error) noexcept
{
    if (error == nullptr || error->message == nullptr)
        return;
    auto* messages = static_cast<XmlMessages*>(context);
    try {
        std::string message = TrimLineEnd(error->message);
        if (error->line > 0)
            message = "line " + std::to_string(error->line) + ": " + message;
        messages->Add(message);
    } catch (...) {
        messages->CountLost();
    }
}

// libxml2 keeps its handlers per thread, libxslt its generic one for the whole process: that one is taken
// while any collector lives, and hands each message to the collector of the thread that raised it.
thread_local XmlMessages* threadMessages = nullptr;

// The outer pair holds meaning only while collectors is above 0; the mutex guards all three.
struct XsltChannel
{
    std::mutex mutex;
    size_t collectors = 0;
    void* outerContext = nullptr;
    xmlGenericErrorFunc outerHandler = nullptr;
};

XsltChannel& Channel()
{
    static XsltChannel channel;
    return channel;
}

void OnGenericError(void*, const char* format, ...) noexcept
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length <= 0)
        return;
    if (threadMessages) {
        threadMessages->AddPiece(buffer);
        return;
    }
    // A thread without a collector: where libxslt would have sent it.
    auto& channel = Channel();
    // Held during the outer handler's call too, so that handler must not create or destroy a
    // collector: the mutex is not recursive.
    const std::lock_guard lock(channel.mutex);
    // The text is already formatted; passed as the format itself, a percent sign in it would be
    // read as a conversion.
    if (channel.outerHandler)
        channel.outerHandler(channel.outerContext, "%s", buffer);
}

void TakeXsltChannel()
{
    auto& channel = Channel();
    const std::lock_guard lock(channel.mutex);
    // Only the step from 0 to 1 saves the handler. A second save would record OnGenericError as
    // its own outer handler.
    if (channel.collectors++ > 0)
        return;
    channel.outerContext = xsltGenericErrorContext;
    channel.outerHandler = xsltGenericError;
    xsltSetGenericErrorFunc(nullptr, OnGenericError);
}

void GiveXsltChannelBack() noexcept
{
    auto& channel = Channel();
    const std::lock_guard lock(channel.mutex);
    if (--channel.collectors == 0)
        xsltSetGenericErrorFunc(channel.outerContext, channel.outerHandler);
}

} // namespace

XmlMessages::XmlMessages()
    : savedStructuredContext_(xmlStructuredErrorContext), savedStructuredHandler_(xmlStructuredError),
      outer_(threadMessages)
{
    // Done before any handler is installed: if this allocation throws, the destructor does not run
    // and nothing needs restoring.
    messages_.reserve(8);
    xmlResetLastError();
    xmlSetStructuredErrorFunc(this, OnStructuredError);
    TakeXsltChannel();
    threadMessages = this;
}

XmlMessages::~XmlMessages()
{
    xmlSetStructuredErrorFunc(savedStructuredContext_, savedStructuredHandler_);
    threadMessages = outer_;
    GiveXsltChannelBack();
    xmlResetLastError();
}

void XmlMessages::Add(const std::string& utf8Message) noexcept
{
    if (utf8Message.empty())
        return;
    if (messages_.size() >= MaxMessages) {
        ++dropped_;
        return;
    }
    try {
        messages_.push_back(utf8Message);
    } catch (...) {
        ++dropped_;
    }
}

void XmlMessages::AddPiece(const char* piece) noexcept
{
    try {
        pending_ += piece;
        // With "ab" pending, the piece "c\nd" adds "abc" and leaves "d" for the next piece; blank
        // lines are dropped by Add.
        for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
            Add(TrimLineEnd(pending_.substr(0, end)));
            pending_.erase(0, end + 1);
        }
    } catch (...) {
        ++dropped_;
    }
}

std::u16string XmlMessages::Text() const
{
    std::string text;
    for (const auto& message : messages_) {
        if (!text.empty())
            text += "\r\n";
        text += message;
    }
    // A line still without its end is shown but stays pending.
    if (!pending_.empty()) {
        if (!text.empty())
            text += "\r\n";
        text += TrimLineEnd(pending_);
    }
    // After 103 messages the first 100 are listed, then "(3 more messages)".
    if (dropped_ > 0)
        text += "\r\n(" + std::to_string(dropped_) + " more messages)";
    return FromUtf8(text);
}

} // namespace platform
