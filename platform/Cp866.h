#pragma once
// The DOS Cyrillic code page (CP866) of legacy Russian ZIP archives' item names.

#include <string>
#include <string_view>

namespace platform {

std::u16string FromCp866(std::string_view bytes);

} // namespace platform
