/*
 * Cuts the input at its first line feed into a pattern and a name, and matches them.
 */
#include "FuzzInput.h"
#include "platform/Exception.h"
#include "platform/Wildcard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto text = FuzzText(data, size);
    const auto split = text.find(u'\n');
    const auto pattern = text.substr(0, split);
    // npos + 1 wraps to 0, so without this check the whole text would serve as the name too.
    const auto name = split == std::u16string::npos ? std::u16string() : text.substr(split + 1);
    try {
        platform::Wildcard(pattern).Matches(name);
    } catch (const platform::Exception&) {
        // a rejected pattern is a fine outcome
    }
    return 0;
}
