#pragma once
// A search whose paths are handed over one at a time as the engine finds them, in the order of its result
// list, so that a search of the whole base is printed as it goes in little memory.

#include "app/ResultList.h"
#include "engine/DataBase.Intf.h"

#include <functional>
#include <string>

namespace landex::app {

// Runs the search of that kind and gives each path found to found. A mask search goes through the engine's
// streaming interface when it has one; otherwise (and for a number lookup, one folder's listing) the
// paths are handed over from the engine's result list.
void StreamSearch(IDataBase& engine, SearchKind kind, const std::u16string& text,
                  const std::function<void(std::u16string&&)>& found);

} // namespace landex::app
