#pragma once
// A signature file's bytes as DER: DER as it is, PEM, or bare base64 of the DER with or without line
// breaks. Raises Unreadable for anything else.

#include <cstddef>
#include <string>
#include <string_view>

namespace landex::signature {

// Far above any real detached signature (a few kilobytes with its certificates).
inline constexpr std::size_t MaxSignatureBytes = std::size_t{1} << 20;

std::string SignatureDer(std::string_view bytes);

} // namespace landex::signature
