/*
 * Allocates, measures and frees texts whose byte length sits in the four bytes before the first
 * character. Pointers must therefore come from SysAllocStringLen and go back through
 * SysFreeString, never straight to free.
 */
#include "platform/WideString.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

WideChar* SysAllocStringLen(const WideChar* text, uint32_t length)
{
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + (size_t(length) + 1) * sizeof(WideChar)));
    if (!block)
        throw std::bad_alloc();
    // The prefix counts bytes without the terminator: three characters store 6 in a block of 12.
    const uint32_t bytes = length * sizeof(WideChar);
    std::memcpy(block, &bytes, sizeof bytes);
    auto* chars = reinterpret_cast<WideChar*>(block + sizeof(uint32_t));
    if (text)
        std::memcpy(chars, text, bytes);
    else
        std::memset(chars, 0, bytes);
    chars[length] = 0;
    return chars;
}

void SysFreeString(WideChar* text)
{
    if (text)
        std::free(reinterpret_cast<char*>(text) - sizeof(uint32_t));
}

uint32_t SysStringLen(const WideChar* text)
{
    if (!text)
        return 0;
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof(uint32_t), sizeof bytes);
    return bytes / sizeof(WideChar);
}

WideString::WideString(std::u16string_view text)
{
    // Empty text allocates nothing and stays null.
    if (!text.empty())
        data_ = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}

WideString::WideString(const WideString& other)
{
    if (other.data_)
        data_ = SysAllocStringLen(other.data_, other.Length());
}

// The parameter is already a copy, so self-assignment is harmless and the old text is freed with
// it.
WideString& WideString::operator=(WideString other) noexcept
{
    std::swap(data_, other.data_);
    return *this;
}

} // namespace platform
