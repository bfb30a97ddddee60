/*
 * Maps two independent flags to a set, so both kinds may be included.
 */
#include "frontend/ExportKinds.h"

namespace landex::frontend {

TItemKinds KindsOf(bool xml, bool zip)
{
    TItemKinds kinds;
    if (xml)
        kinds.Include(dbiXML);
    if (zip)
        kinds.Include(dbiZIP);
    return kinds;
}

} // namespace landex::frontend
