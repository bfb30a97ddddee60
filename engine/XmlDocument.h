#pragma once
// Safe loading of XML files: no DTD loading, no entities, no network; the parser's messages are collected.

#include "engine/XmlErrors.h"

#include <libxml/tree.h>

#include <memory>
#include <string>

struct TXmlDocFree
{
    void operator()(xmlDoc* doc) const noexcept { xmlFreeDoc(doc); }
};
using TXmlDocPtr = std::unique_ptr<xmlDoc, TXmlDocFree>;

enum class TXmlSize
{
    xsOrdinary,
    // Lifts libxml2's size limits (deep trees, text nodes over 10 MB) for registry documents.
    xsHuge
};

// Initialises libxml2 once per process; every loader calls it.
void InitXmlLibrary();

// Loads the file as it is, in the encoding it declares. Entity declarations are dropped, so no reference can
// expand, however the document nests them; a document that uses its own entities is therefore not
// well-formed. Returns null, with the reasons in errors, when the file cannot be read or is not well-formed.
TXmlDocPtr LoadXmlFile(const std::u16string& path, TXmlSize size, TXmlErrorCollector& errors);
