#pragma once
// Safe loading of XML files: no DTD loading, no entities, no network; the parser's messages are collected.

#include "platform/XmlMessages.h"

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace platform {

struct XmlDocFree
{
    void operator()(xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

struct XmlLoadOptions
{
    // Lifts libxml2's size limits (deep trees, text nodes over 10 MB) for registry documents, and keeps short
    // texts inside their nodes to save memory.
    bool huge = false;
};

// Initialises libxml2 once per process; every loader calls it.
void InitXml();

// Loads the file as it is, in the encoding it declares. Entity declarations are dropped, so no reference can
// expand, however the document nests them; a document that uses its own entities is therefore not
// well-formed. Returns null, with the reasons in messages, when the file cannot be read or is not well-formed.
XmlDocPtr LoadXml(const std::u16string& path, const XmlLoadOptions& options, XmlMessages& messages);

} // namespace platform
