#pragma once
// Path rules: '/' joins paths; a file name is the text after the last '\', '/' or ':'; an extension is
// the text from the last '.' after the last '\' or '/', the dot included, empty when there is none.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char16_t PathDelim = u'/';

std::u16string ExtractFileName(std::u16string_view path);
std::u16string ExtractFileExt(std::u16string_view path);
// The folder part with its trailing delimiter ("" when the path has none).
std::u16string ExtractFilePath(std::u16string_view path);
// The folder part without its trailing delimiter; "/" stays "/".
std::u16string ExtractFileDir(std::u16string_view path);
std::u16string ChangeFileExt(std::u16string_view path, std::u16string_view extension);
// The file name without its extension.
std::u16string ExtractFileStem(std::u16string_view path);
// Whether the path's extension is the given one (lower case, the dot included) in any ASCII letter case.
bool HasExtension(std::u16string_view path, std::u16string_view extension);
// Every spelling of the extension in ASCII letter case, the given one first: the names a stem's file may have
// ("doc.XML" is the document "doc.xml"). Only the given one when it has more than eight letters.
std::vector<std::u16string> ExtensionCases(std::u16string_view extension);
std::u16string IncludeTrailingPathDelimiter(std::u16string_view path);
std::u16string ExcludeTrailingPathDelimiter(std::u16string_view path);

} // namespace platform
