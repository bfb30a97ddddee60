#include "platform/MessageCatalogue.h"

#include "platform/Text.h"

#include <clocale>
#include <cstdlib>
#include <libintl.h>

namespace platform {

namespace {

// The locale the environment asks for, as setlocale reads it.
std::string RequestedLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

} // namespace

void UseMessageCatalogue(const char* domain, const std::u16string& folder)
{
    if (!std::setlocale(LC_MESSAGES, "")) {
        // A locale the system has not generated still names the language the user reads.
        std::setlocale(LC_MESSAGES, "C.UTF-8");
        const auto requested = RequestedLocale();
        const auto language = requested.substr(0, requested.find_first_of("_.@"));
        if (!language.empty() && language != "C" && language != "POSIX")
            ::setenv("LANGUAGE", language.c_str(), 0);
    }
    ::bindtextdomain(domain, ToUtf8(folder).c_str());
    ::bind_textdomain_codeset(domain, "UTF-8");
}

} // namespace platform
