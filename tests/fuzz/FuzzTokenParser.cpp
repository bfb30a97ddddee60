/*
 * Parses arbitrary text with a fixed delimiter set, first keeping and then skipping empty tokens,
 * and aborts if skipping still yields one.
 */
#include "FuzzInput.h"
#include "common/MSStringParser.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto text = FuzzText(data, size);
    for (const bool skipEmpty : {false, true}) {
        TMSStringParser parser(u" ;:,\r\n");
        const int count = parser.Parse(text, skipEmpty);
        // Starts at -1 and ends at count to ask for tokens just outside both ends.
        for (int i = -1; i <= count; ++i) {
            const auto token = parser.GetToken(i);
            if (skipEmpty && i >= 0 && i < count && token.empty())
                std::abort(); // skipping empty tokens must leave none
        }
        parser.FindToken(text);
        parser.GetString(u',');
    }
    return 0;
}
