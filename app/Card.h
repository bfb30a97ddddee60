#pragma once
// The document card: a stored registry document turned by the card stylesheet into a small XHTML page that
// a person reads, prints or saves as PDF.

#include <cstddef>
#include <string>
#include <vector>

namespace landex::app {

inline constexpr char16_t CardStylesheetKey[] = u"CardXSLTFile";
inline constexpr char16_t CardStylesheetDefault[] = u"Card.xsl";

struct CardOptions
{
    // A plan's table shows at most this many rows, with the count of the rest; 0 shows every row.
    size_t rowLimit = 0;
    // The line about the document's signature, when one was checked; empty shows none.
    std::u16string signature;
    // Whether a newer document of the object exists or the document is past its age; empty shows none.
    std::u16string freshness = {};
    // The signature's verdict for the band at the card's top: "invalid", "unverified", "valid" or empty.
    std::u16string verdict = {};
};

// The stylesheet of the setting CardStylesheetKey (a missing key is written with CardStylesheetDefault),
// relative to the program folder. Raises "Unable to write to <ini path>" when the default cannot be written.
std::u16string CardStylesheet(const std::u16string& programFolder);

// The card of the document as XHTML in UTF-8. The document is read as the import reads it (no network, no
// DTD, entity declarations dropped) and the stylesheet may read only itself. Raises platform::Exception:
// CardUnreadableText with the path in quotes and the parser's messages when the document cannot be read;
// the loader's or libxslt's messages otherwise.
std::string MakeCard(const std::u16string& document, const std::u16string& stylesheet, const CardOptions& options = {});

// Whether the card leaves rows of a plan's table out (made with a row limit the plan exceeds).
bool CardIsShortened(const std::string& card);

// The stored document a result-list entry stands for: the entry itself when it is an .xml file, the .xml file
// beside it of the same name when it is the document's .inf or .zip file; empty for a folder or another file.
std::u16string CardDocumentOf(const std::u16string& entry);

// The stored documents (.xml files) among the entries of a number lookup, the latest by the date in their
// stored names first; documents of one date keep their order.
std::vector<std::u16string> DocumentsLatestFirst(const std::vector<std::u16string>& entries);

} // namespace landex::app
