#pragma once
// The program's own messages and help in the user's language, chosen by the locale as GNU programs choose
// it (gettext, domain "landex", English when there is no catalogue). Results and the texts of the engine
// and of the application layer are not translated.

#include <string>

namespace cli {

// Reads the language from the locale and finds the catalogues: <program folder>/locale in a build,
// <prefix>/share/locale once installed under <prefix>/lib/landex.
void SetUpTranslation();
// The translation of an English text, UTF-8.
const char* Tr(const char* text);
// The translation as UTF-16, with %1, %2, … replaced by the values.
std::u16string Tr(const char* text, std::initializer_list<std::u16string_view> values);

} // namespace cli
