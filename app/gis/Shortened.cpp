/*
 * Cuts a UTF-8 text in one forward pass, remembering the last character end that still leaves room
 * for the ellipsis.
 */
#include "app/gis/GisWriter.h"

namespace landex::app::gis {

std::string Shortened(const std::string& text, size_t limit, bool countCharacters)
{
    static const std::string ellipsis = "…";
    const size_t room = limit - (countCharacters ? 1 : ellipsis.size());
    size_t units = 0, cut = 0;
    for (size_t i = 0; i < text.size();) {
        size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        units += countCharacters ? 1 : next - i;
        // With a limit of 10 bytes, room is 7, since the ellipsis takes three.
        if (units <= room)
            cut = next;
        if (units > limit)
            return text.substr(0, cut) + ellipsis;
        i = next;
    }
    return text;
}

} // namespace landex::app::gis
