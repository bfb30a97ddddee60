/*
 * Gathers libxml2 and libxslt messages by swapping in its own error handlers while a collector
 * lives. libxml2 errors arrive whole and go to Add, while libxslt text comes in fragments that
 * AddPiece joins until a line feed ends them. Each collector puts back the handlers it found, so
 * nested ones must be destroyed in reverse order of creation.
 */
#include "engine/XmlErrors.h"

#include "platform/Text.h"

#include <libxml/xmlerror.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>

namespace {

std::string TrimLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

void OnStructuredError(void* context, xmlErrorPtr error)
{
    if (error == nullptr || error->message == nullptr)
        return;
    std::string message = TrimLineEnd(error->message);
    if (error->line > 0)
        message = "line " + std::to_string(error->line) + ": " + message;
    static_cast<TXmlErrorCollector*>(context)->Add(message);
}

void OnGenericError(void* context, const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    // A piece longer than 1023 bytes is cut; length reports the uncut size and serves only to skip
    // empty output.
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length > 0)
        static_cast<TXmlErrorCollector*>(context)->AddPiece(buffer);
}

} // namespace

TXmlErrorCollector::TXmlErrorCollector()
    : FSavedStructuredContext(xmlStructuredErrorContext), FSavedStructuredHandler(xmlStructuredError),
      FSavedXsltContext(xsltGenericErrorContext), FSavedXsltHandler(xsltGenericError)
{
    xmlResetLastError();
    xmlSetStructuredErrorFunc(this, OnStructuredError);
    xsltSetGenericErrorFunc(this, OnGenericError);
}

TXmlErrorCollector::~TXmlErrorCollector()
{
    xmlSetStructuredErrorFunc(FSavedStructuredContext, FSavedStructuredHandler);
    xsltSetGenericErrorFunc(FSavedXsltContext, FSavedXsltHandler);
    xmlResetLastError();
}

void TXmlErrorCollector::Add(const std::string& utf8Message)
{
    if (utf8Message.empty())
        return;
    if (FMessages.size() < MaxMessages)
        FMessages.push_back(utf8Message);
    else
        ++FDropped;
}

void TXmlErrorCollector::AddPiece(const std::string& piece)
{
    FPending += piece;
    // "no " followed by "template\nin" stores "no template" and leaves "in" pending.
    for (auto end = FPending.find('\n'); end != std::string::npos; end = FPending.find('\n')) {
        Add(TrimLineEnd(FPending.substr(0, end)));
        FPending.erase(0, end + 1);
    }
}

std::u16string TXmlErrorCollector::Text() const
{
    std::string text;
    for (const auto& message : FMessages) {
        if (!text.empty())
            text += "\r\n";
        text += message;
    }
    // A last line that never got its line feed is still shown, outside the MaxMessages limit.
    if (!FPending.empty()) {
        if (!text.empty())
            text += "\r\n";
        text += TrimLineEnd(FPending);
    }
    // After 105 messages, 100 are listed and this adds "(5 more messages)".
    if (FDropped > 0)
        text += "\r\n(" + std::to_string(FDropped) + " more messages)";
    return platform::FromUtf8(text);
}
