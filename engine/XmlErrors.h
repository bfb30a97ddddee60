#pragma once
// Collects every libxml2 and libxslt message raised on the calling thread while it lives.

#include <libxml/xmlerror.h>

#include <string>
#include <vector>

class TXmlErrorCollector
{
public:
    // A document of endless errors would otherwise make a message of megabytes.
    static constexpr size_t MaxMessages = 100;

    // Installs its handlers and clears libxml2's last error; the previous handlers come back on destruction.
    TXmlErrorCollector();
    ~TXmlErrorCollector();
    TXmlErrorCollector(const TXmlErrorCollector&) = delete;
    TXmlErrorCollector& operator=(const TXmlErrorCollector&) = delete;

    void Add(const std::string& utf8Message);
    bool Empty() const { return FMessages.empty(); }
    // The messages in the order raised, joined by CR LF; past MaxMessages only their number is told.
    std::u16string Text() const;

    // Takes printf-style pieces (libxslt's generic channel) and keeps one message per line.
    void AddPiece(const std::string& piece);

private:
    std::vector<std::string> FMessages;
    size_t FDropped = 0;
    std::string FPending;
    void* FSavedStructuredContext;
    xmlStructuredErrorFunc FSavedStructuredHandler;
    void* FSavedXsltContext;
    xmlGenericErrorFunc FSavedXsltHandler;
};
