#pragma once
// What the document-info file beside a stored .xml says, as content: the kind, number, date and certifier,
// and the numbers the document lists. The reader of last resort, for a document whose own content cannot be
// read; the file is the engine's own small summary, so it is read in a moment.

#include "app/content/Content.h"

#include <string>

namespace landex::app::index {

// Raises when the .inf beside xml is missing or names no document.
content::Document ReadDocumentInfo(const std::u16string& xml);

} // namespace landex::app::index
