#pragma once
// Length-prefixed, zero-terminated UTF-16 text: the form in which folder paths cross the engine boundary.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using WideChar = char16_t;

// The text pointer points past a 32-bit byte length; null stands for the empty text.
WideChar* SysAllocStringLen(const WideChar* text, uint32_t length);
void SysFreeString(WideChar* text);
uint32_t SysStringLen(const WideChar* text);

// Owns one allocated wide text.
class WideString
{
public:
    WideString() = default;
    WideString(std::u16string_view text);
    WideString(const std::u16string& text) : WideString(std::u16string_view(text)) {}
    WideString(const char16_t* text) : WideString(std::u16string_view(text)) {}
    WideString(const WideString& other);
    WideString(WideString&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    WideString& operator=(WideString other) noexcept;
    ~WideString() { SysFreeString(data_); }

    const WideChar* c_bstr() const noexcept { return data_; }
    uint32_t Length() const noexcept { return SysStringLen(data_); }
    bool IsEmpty() const noexcept { return Length() == 0; }
    std::u16string ToU16() const { return std::u16string(View()); }
    std::u16string_view View() const noexcept { return data_ ? std::u16string_view(data_, Length()) : u""; }

    friend bool operator==(const WideString& a, const WideString& b) { return a.View() == b.View(); }

private:
    WideChar* data_ = nullptr;
};

} // namespace platform
