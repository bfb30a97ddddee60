#include "frontend/ExportKinds.h"

TItemKinds KindsOf(bool xml, bool zip)
{
    TItemKinds kinds;
    if (xml)
        kinds.Include(dbiXML);
    if (zip)
        kinds.Include(dbiZIP);
    return kinds;
}

bool HoldsUnwantedKind(TItemKinds current, TItemKinds wanted)
{
    return (current.bits & ~wanted.bits) != 0;
}
