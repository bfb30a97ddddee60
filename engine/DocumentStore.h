#pragma once
// Storing an imported document's group of files (its XML document, its info file, its archive) under a
// stored stem that no other document holds.

#include "platform/NewFile.h"

#include <string>

namespace landex::engine {

struct TDocumentFiles
{
    std::u16string Xml; // its extension, letter case included, is the stored document's
    std::u16string Info;
    std::u16string Archive;
};

enum class TStoreOutcome
{
    StoredNew,
    ReplacedCopy, // a byte-identical copy held the stem
    StoredBeside  // a different document held the stem, so a numbered one was taken
};

struct TStoredDocument
{
    std::u16string XmlPath;
    TStoreOutcome Outcome;
};

// The stem with its number: "36 20 1234 01-02-2003" for 1, "36 20 1234 01-02-2003 (2)" for 2, ...
std::u16string NumberedStem(const std::u16string& Stem, int Number);

// Stores the group in Folder, as it was opened, under the first numbered stem that is free or holds a byte-identical
// copy of the document (whose group is then replaced, under its stored name); a stored ".xml" in any letter case
// counts. A free stem is claimed by putting the group in place without replacing its ".xml" in any case, so
// two importers never share one. Raises the file services' errors.
TStoredDocument StoreDocument(const TDocumentFiles& Files, const platform::Folder& Folder, const std::u16string& Stem);

} // namespace landex::engine
