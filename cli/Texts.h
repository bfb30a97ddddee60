#pragma once
// The fixed texts of the command-line program's results; those it shares with the window are in app/Texts.h,
// its messages and help are translated (cli/po).

#include <string_view>

namespace cli {

inline constexpr std::u16string_view ProgramName = u"landex";
inline constexpr std::u16string_view ErrorPrefix = u"landex: ";

inline constexpr std::u16string_view ExportedText = u"Выгружено: ";

inline constexpr std::u16string_view ConfigProgramFolderText = u"Папка программы: ";
inline constexpr std::u16string_view ConfigLibraryText = u"Библиотека:      ";
inline constexpr std::u16string_view ConfigIniText = u"Файл настроек:   ";
inline constexpr std::u16string_view ConfigBaseText = u"База:            ";
inline constexpr std::u16string_view ConfigStylesheetText = u"Таблица стилей:  ";
inline constexpr std::u16string_view ConfigTempText = u"Временная папка: ";
inline constexpr std::u16string_view ExistsText = u" (есть)";
inline constexpr std::u16string_view MissingText = u" (нет)";

} // namespace cli
