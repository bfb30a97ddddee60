#pragma once
// Collects every libxml2 and libxslt message raised on the calling thread while it lives; collectors on other
// threads, and what they raise, are apart from it.

#include <libxml/xmlerror.h>

#include <string>
#include <vector>

namespace platform {

class XmlMessages
{
public:
    // A document of endless errors would otherwise make a message of megabytes.
    static constexpr size_t MaxMessages = 100;

    // Installs its handlers and clears libxml2's last error; the previous handlers come back on destruction.
    XmlMessages();
    ~XmlMessages();
    XmlMessages(const XmlMessages&) = delete;
    XmlMessages& operator=(const XmlMessages&) = delete;

    // Never throws: libxml2 calls it from its C frames. A message that cannot be kept is counted.
    void Add(const std::string& utf8Message) noexcept;
    // A message that could not even be built (no memory) still counts.
    void CountLost() noexcept { ++dropped_; }
    bool Empty() const { return messages_.empty() && dropped_ == 0; }
    // The messages in the order raised, joined by CR LF; past MaxMessages only their number is told.
    std::u16string Text() const;

    // Takes printf-style pieces (libxslt's generic channel) and keeps one message per line; never throws.
    void AddPiece(const char* piece) noexcept;

private:
    std::vector<std::string> messages_;
    size_t dropped_ = 0;
    std::string pending_;
    void* savedStructuredContext_;
    xmlStructuredErrorFunc savedStructuredHandler_;
    XmlMessages* outer_; // the thread's collector before this one
};

} // namespace platform
