#include "FuzzInput.h"
#include "engine/Common.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto folder = CadNumToFolder(FuzzText(data, size));
    // A folder from a number never leaves the folder it is joined to: digits, blanks and delimiters only.
    for (const char16_t c : folder)
        if (!((c >= u'0' && c <= u'9') || c == u' ' || c == u'/'))
            std::abort();
    if (!folder.empty() && folder.back() != u'/')
        std::abort();
    return 0;
}
