#pragma once
// The fixed texts of the command-line program's results; those it shares with the window are in app/Texts.h,
// its messages and help are translated (cli/po). The labels hold their Russian (cli/Texts.cpp has both
// languages) until the program chooses English at its start.

#include "platform/ErrorCategory.h"

#include <string_view>

namespace cli {

inline constexpr std::u16string_view ProgramName = u"landex";
inline constexpr std::u16string_view ErrorPrefix = u"landex: ";

// Switches the labels to the language; called once, before any thread runs.
void UseLanguage(platform::Language language);

extern std::u16string_view ExportedText;

extern std::u16string_view ConfigProgramFolderText;
extern std::u16string_view ConfigLibraryText;
extern std::u16string_view ConfigIniText;
extern std::u16string_view ConfigBaseText;
extern std::u16string_view ConfigStylesheetText;
extern std::u16string_view ConfigTempText;
extern std::u16string_view ExistsText;
extern std::u16string_view MissingText;

} // namespace cli
