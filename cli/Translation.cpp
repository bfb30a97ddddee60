#include "cli/Translation.h"

#include "app/Texts.h"
#include "cli/Texts.h"
#include "platform/FileServices.h"
#include "platform/MessageCatalogue.h"
#include "platform/Paths.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <cstdlib>
#include <libintl.h>
#include <string_view>

namespace cli {

namespace {

constexpr char Domain[] = "landex";

// The locale the environment asks for, as setlocale reads it.
std::string RequestedLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

bool NamesEnglish(std::string_view name)
{
    return name.starts_with("en") && (name.size() == 2 || name.find_first_of("_.@") == 2);
}

// The language of the results, as gettext chooses the messages' one: LANGUAGE's first entry before the
// locale's, except under C, whose results stay Russian as they always were.
platform::Language ResultLanguage()
{
    const auto locale = RequestedLocale();
    const auto base = locale.substr(0, locale.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX")
        return platform::Language::Russian;
    std::string_view language = locale;
    if (const char* list = std::getenv("LANGUAGE"); list && *list)
        language = std::string_view(list).substr(0, std::string_view(list).find(':'));
    return NamesEnglish(language) ? platform::Language::English : platform::Language::Russian;
}

std::u16string CatalogueFolder()
{
    const auto program = platform::ProgramFolder();
    const auto beside = program + u"/locale";
    if (platform::FolderExists(beside))
        return beside;
    return platform::ExtractFileDir(platform::ExtractFileDir(program)) + u"/share/locale";
}

} // namespace

void SetUpTranslation()
{
    platform::UseMessageCatalogue(Domain, CatalogueFolder());
    const auto language = ResultLanguage();
    landex::app::UseLanguage(language);
    UseLanguage(language);
}

const char* Tr(const char* text)
{
    return ::dgettext(Domain, text);
}

std::u16string Tr(const char* text, std::initializer_list<std::u16string_view> values)
{
    return platform::FormatText(platform::FromUtf8(Tr(text)), values);
}

} // namespace cli
