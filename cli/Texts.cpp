/*
 * Holds the command's result labels in both languages, each table row tying a variable's address
 * to its Russian and English text. The variables take their Russian text from the table by looking
 * up their own address, and UseLanguage hands the same table over to switch them. A new label
 * therefore needs a row as well as a definition and its declaration in the header.
 */
#include "cli/Texts.h"

#include "platform/TextForms.h"

namespace cli {

namespace {

// The configuration's labels are padded to one width, so the values stand in a column.
constexpr platform::TextForms<std::u16string_view> Texts[] = {
    {&ExportedText, u"Выгружено: ", u"Exported: "},
    {&ConfigProgramFolderText, u"Папка программы: ", u"Program folder:   "},
    {&ConfigLibraryText, u"Библиотека:      ", u"Library:          "},
    {&ConfigIniText, u"Файл настроек:   ", u"Settings file:    "},
    {&ConfigBaseText, u"База:            ", u"Base:             "},
    {&ConfigStylesheetText, u"Таблица стилей:  ", u"Stylesheet:       "},
    {&ConfigTempText, u"Временная папка: ", u"Temporary folder: "},
    {&ExistsText, u" (есть)", u" (exists)"},
    {&MissingText, u" (нет)", u" (missing)"},
};

} // namespace

// constinit makes the lookup happen at compile time, so the labels are set before any dynamic
// initialisation runs, yet they stay assignable for the later switch.
constinit std::u16string_view ExportedText = platform::RussianOf(Texts, &ExportedText);
constinit std::u16string_view ConfigProgramFolderText = platform::RussianOf(Texts, &ConfigProgramFolderText);
constinit std::u16string_view ConfigLibraryText = platform::RussianOf(Texts, &ConfigLibraryText);
constinit std::u16string_view ConfigIniText = platform::RussianOf(Texts, &ConfigIniText);
constinit std::u16string_view ConfigBaseText = platform::RussianOf(Texts, &ConfigBaseText);
constinit std::u16string_view ConfigStylesheetText = platform::RussianOf(Texts, &ConfigStylesheetText);
constinit std::u16string_view ConfigTempText = platform::RussianOf(Texts, &ConfigTempText);
constinit std::u16string_view ExistsText = platform::RussianOf(Texts, &ExistsText);
constinit std::u16string_view MissingText = platform::RussianOf(Texts, &MissingText);

void UseLanguage(platform::Language language)
{
    platform::UseLanguage(Texts, language);
}

} // namespace cli
