#pragma once
// Which stored documents a list of result entries, numbers or the whole base stands for.

#include "engine/DataBase.Intf.h"

#include <string>
#include <vector>

namespace landex::signature {

// An .xml entry is a document; a folder entry stands for every document at any depth below it, in name
// order. Each document is named once, where it first comes. A folder that cannot be read (no permission,
// removed meanwhile) is passed over and added to passedOver.
std::vector<std::u16string> DocumentsOf(const std::vector<std::u16string>& entries,
                                        std::vector<std::u16string>* passedOver = nullptr);
// The documents the engine's number lookup finds under the comma or line separated numbers, with those
// of the folders it lists (a block's parcels). Replaces the engine's result list.
std::vector<std::u16string> DocumentsUnder(IDataBase& engine, const std::u16string& numbers,
                                           std::vector<std::u16string>* passedOver = nullptr);
// Every document of the base, those lying in the base folder itself included.
std::vector<std::u16string> AllDocuments(IDataBase& engine, std::vector<std::u16string>* passedOver = nullptr);

} // namespace landex::signature
