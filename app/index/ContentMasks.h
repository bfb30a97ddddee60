#pragma once
// The documents a content search found, as masks of the engine's mask search that list exactly them: so
// the found rows are rows of the search list, and its export, information, card and signature check take
// them as they take any.

#include "app/index/ContentIndex.h"

#include <string>
#include <vector>

namespace landex::app::index {

// One mask a line, in the order of the hits: the stored name's parts joined by blanks, a star after the part
// that follows the document's folder levels. A document lying outside the base is left out.
std::u16string MasksOf(const std::vector<DocumentHit>& hits, const std::u16string& base);

// The words of a line as the user types them: runs of characters between blanks.
std::vector<std::u16string> WordsOf(const std::u16string& line);

} // namespace landex::app::index
