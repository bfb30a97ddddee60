#pragma once
// The program's own messages and help in the user's language, chosen by the locale as GNU programs choose
// it (gettext, domain "landex", English when there is no catalogue). The results' fixed texts (app/Texts.h,
// cli/Texts.h) are English under an English locale and Russian otherwise.

#include <string>

namespace cli {

// Reads the language from the locale and finds the catalogues: <program folder>/locale in a build,
// <prefix>/share/locale once installed under <prefix>/lib/landex. Chooses the results' language too: call it
// first, before any thread runs.
void SetUpTranslation();
// The translation of an English text, UTF-8.
const char* Tr(const char* text);
// The translation as UTF-16, with %1, %2, … replaced by the values.
std::u16string Tr(const char* text, std::initializer_list<std::u16string_view> values);

} // namespace cli
