#include "platform/MessageCatalogue.h"
#include "platform/WindowsCalls.h"

#include <libintl.h>

namespace platform {

// libintl takes the language from LANGUAGE, LC_ALL, LC_MESSAGES or LANG, else from the user's Windows
// settings; the folder by its wide name, so a Cyrillic program folder is found.
void UseMessageCatalogue(const char* domain, const std::u16string& folder)
{
    ::wbindtextdomain(domain, WidePath(folder).c_str());
    ::bind_textdomain_codeset(domain, "UTF-8");
}

} // namespace platform
