#pragma once
// gettext's catalogues of a program's messages, in the language the user's environment asks for.

#include <string>

namespace platform {

// Messages of the domain from folder/<language>/LC_MESSAGES/<domain>.mo, as UTF-8. Only the messages'
// category of the locale is set: numbers and collation stay as the engine and its libraries expect.
void UseMessageCatalogue(const char* domain, const std::u16string& folder);

} // namespace platform
