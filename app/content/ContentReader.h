#pragma once
// Reading a stored document into its content model (Content.h). The reading of each family's fields is the
// content stylesheet's (data/content/Content.xsl, with the dictionaries of data/dict), so a new schema version
// is taught there; this side only turns the stylesheet's small normalised XML into the model's values.

#include "app/content/Content.h"
#include "platform/XsltTransform.h"

#include <functional>
#include <string>
#include <vector>

namespace landex::app::content {

// The content stylesheet, relative to the program folder; the dictionaries it reads lie in dict/ beside it.
inline constexpr char16_t ContentStylesheetPath[] = u"content/Content.xsl";

struct ReadOptions
{
    // False leaves the contours out, which a register does not need: the geometry is then not kept at all.
    bool contours = true;
    // How much of a big plan's objects is held at a time, about (0: one at a time).
    size_t batchBytes = platform::PieceBatchBytes;
    // A cadastral number ("47:20:0835002:1"): a plan's other parcels and buildings are then passed over unread,
    // so that one object of a big plan is read in a fraction of the time. Its blocks and zones stay; a block
    // then lists inside it only that object.
    std::string object{};
    // Asked with the objects of each output as it is read (a big plan's batch, then the rest): true ends the
    // reading there, and the document then holds only the objects read so far, without the document's facts
    // (kind, number, date), which come last.
    std::function<bool(const std::vector<Object>& read)> enough{};
};

// The content stylesheet of a program folder.
std::u16string ContentStylesheet(const std::u16string& programFolder);

// The content of the stored document storedXml, read with the stylesheet (ContentStylesheet, or another of the
// same output for tests). The document is loaded as the import loads it (no network, no DTD, entity
// declarations dropped); a plan's objects are read and freed a batch at a time, so a big plan is never held
// whole. A document of no known family, or of one that names no object, yields no object
// and Document::reason says why. Raises platform::Exception with ContentUnreadableText, the path in quotes and
// the parser's messages when the document cannot be read; the loader's or libxslt's messages when the
// stylesheet cannot.
Document ReadContent(const std::u16string& storedXml, const std::u16string& stylesheet,
                     const ReadOptions& options = {});

// The document's content from the stylesheet's normalised XML (the format of data/FORMATS.md); raises
// platform::Exception when it is not well-formed.
Document ParseContent(const std::string& normalised);

} // namespace landex::app::content
