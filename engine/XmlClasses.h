#pragma once
// Typed view of the document-info file (filled in by the document-info work).

#include <memory>

class TXMLTXmlItem;
using IXMLTXmlItem = std::shared_ptr<TXMLTXmlItem>;
