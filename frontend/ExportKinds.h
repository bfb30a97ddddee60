#pragma once
// The kinds an export copies are the boxes checked at that moment. An engine only ever adds kinds, so
// one that holds a kind no longer wanted has its kinds emptied before the export.

#include "engine/DataBase.Intf.h"

TItemKinds KindsOf(bool xml, bool zip);
bool HoldsUnwantedKind(TItemKinds current, TItemKinds wanted);
