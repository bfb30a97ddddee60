#pragma once
// The kinds an export copies are the boxes checked at that moment.

#include "engine/DataBase.Intf.h"

namespace landex::frontend {

TItemKinds KindsOf(bool xml, bool zip);

} // namespace landex::frontend
