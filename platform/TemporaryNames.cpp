// The names of temporaries, one form on every system: a base shared by Linux and Windows users hides the
// same names from its listings whichever system left them.
#include "platform/NewFile.h"

namespace platform {

namespace {

constexpr std::string_view TemporaryPrefix = ".landex-";
constexpr std::string_view OldTemporaryEnding = ".landex-tmp";

} // namespace

bool IsTemporaryName(std::string_view name)
{
    return name.starts_with(TemporaryPrefix) || (name.starts_with(".") && name.ends_with(OldTemporaryEnding));
}

bool IsUnlistedName(std::string_view name)
{
    return IsTemporaryName(name) || name == JournalFolderName;
}

std::string UniqueTemporaryName(std::string_view ending)
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[12];
    RandomBytes(random, sizeof random);
    std::string name(TemporaryPrefix);
    for (const unsigned char byte : random)
        name += alphabet[byte % (sizeof alphabet - 1)];
    name += ending;
    return name;
}

} // namespace platform
