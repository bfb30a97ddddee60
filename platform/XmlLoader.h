#pragma once
// Safe loading of XML files: no DTD loading, no entities, no network; the parser's messages are collected.
// A document is parsed as its bytes come, so a caller can parse a file while it writes it.

#include "platform/XmlMessages.h"

#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct XmlDocFree
{
    void operator()(xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// Far above any registry document; the parser's check for repeated attributes costs the square of their
// number, so an element with 100,000 of them would stall the import for seconds.
inline constexpr size_t MaxAttributesPerElement = 1000;

struct XmlLoadOptions
{
    // Lifts libxml2's size limits (deep trees, text nodes over 10 MB) for registry documents, and keeps short
    // texts inside their nodes to save memory.
    bool huge = false;
    // Local names of elements left out of the tree with everything inside them (in any namespace).
    std::vector<std::string> skippedElements;
    // The same, each (root, element) only in documents whose root element has the local name root.
    std::vector<std::pair<std::string, std::string>> skippedElementsByRoot;
    // The most bytes libxml2 may hold while the document is read; 0 means what the system has available, so
    // a document too big for memory fails with an error instead of waking the kernel's out-of-memory killer.
    size_t memoryLimit = 0;
    // Documents of the base are never read through a link; the stylesheet, a file of the installation, may be one.
    bool followLinks = false;
    // Elements handed to pieceDone one by one, each as soon as it is read whole, so that a caller can use and
    // free them before the rest is read: paths of local names from the root, "*" for any one name
    // ("KPT/CadastralBlocks/CadastralBlock/Parcels/Parcel"). A piece inside a piece is not one of its own.
    std::vector<std::string> pieces{};
    // Called with the tree read so far and the piece just read; it may unlink and free the pieces it was given.
    // What it raises ends the load and passes to the caller.
    std::function<void(xmlDoc& doc, xmlNode& piece)> pieceDone{};
};

// Initialises libxml2 once per process; every loader calls it.
void InitXml();

// Gives the next bytes of a document into buffer and returns how many, 0 at its end. May raise.
using XmlByteSource = std::function<size_t(char* buffer, size_t capacity)>;

// Loads a document from its bytes, in the encoding it declares. Entity declarations are dropped, so no
// reference can expand, however the document nests them; a document that uses its own entities is therefore
// not well-formed. name is the document's file name, its address in messages and its base URL. Returns null,
// with the reasons in messages, when it is not well-formed, has an element of more than
// MaxAttributesPerElement attributes or does not fit in memory. What read raises passes to the caller, after
// the parser's state is freed.
XmlDocPtr LoadXml(const std::u16string& name, const XmlByteSource& read, const XmlLoadOptions& options,
                  XmlMessages& messages);

// The same from the file at path; a file that cannot be read returns null with the system's reason.
XmlDocPtr LoadXml(const std::u16string& path, const XmlLoadOptions& options, XmlMessages& messages);

} // namespace platform
