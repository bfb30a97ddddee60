#include "platform/NaturalOrder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace platform {
namespace {

// Code points of UTF-16 text; a lone surrogate stands for itself.
class Utf16Points
{
public:
    explicit Utf16Points(std::u16string_view text) : text_(text) {}
    bool Next(char32_t& point)
    {
        if (at_ >= text_.size())
            return false;
        const char16_t c = text_[at_++];
        point = c;
        if (c >= 0xD800 && c <= 0xDBFF && at_ < text_.size() && text_[at_] >= 0xDC00 && text_[at_] <= 0xDFFF)
            point = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text_[at_++] - 0xDC00);
        return true;
    }

private:
    std::u16string_view text_;
    size_t at_ = 0;
};

// Code points of UTF-8 bytes; a byte that does not start a valid sequence is U+DC00 + the byte.
class Utf8Points
{
public:
    explicit Utf8Points(std::string_view text) : text_(text) {}
    bool Next(char32_t& point)
    {
        if (at_ >= text_.size())
            return false;
        const auto lead = static_cast<unsigned char>(text_[at_]);
        if (lead < 0x80) {
            point = lead;
            ++at_;
            return true;
        }
        const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
        char32_t value = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
        bool valid = length != 0 && at_ + length <= text_.size();
        for (size_t i = 1; valid && i < length; ++i) {
            const auto next = static_cast<unsigned char>(text_[at_ + i]);
            valid = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        const bool shortest = length == 2 || (length == 3 && value >= 0x800) || (length == 4 && value >= 0x10000);
        if (valid && shortest && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
            point = value;
            at_ += length;
        } else {
            point = 0xDC00 + lead;
            ++at_;
        }
        return true;
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

char32_t Folded(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 0x20;
    if (c >= 0x0410 && c <= 0x042F) // А..Я
        return c + 0x20;
    if (c >= 0x0400 && c <= 0x040F) // Ѐ..Џ
        return c + 0x50;
    return c;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The key: each digit run as '0', its count of significant digits in two bytes and those digits (so a run
// sorts where a digit would, and shorter numbers first); every other character folded, in UTF-8, whose byte
// order is the order of code points. Then a 0 byte and the exact text, for names equal but for case or zeros.
template <class Points> std::string KeyOf(Points points, size_t sizeHint)
{
    std::string key;
    std::string exact;
    key.reserve(sizeHint + 8);
    exact.reserve(sizeHint);
    std::string digits;
    char32_t c = 0;
    bool more = points.Next(c);
    while (more) {
        if (c < U'0' || c > U'9') {
            AppendUtf8(exact, c);
            AppendUtf8(key, Folded(c));
            more = points.Next(c);
            continue;
        }
        digits.clear();
        for (; more && c >= U'0' && c <= U'9'; more = points.Next(c)) {
            exact += static_cast<char>(c);
            if (!digits.empty() || c != U'0')
                digits += static_cast<char>(c);
        }
        const size_t count = std::min<size_t>(digits.size(), 0xFFFF);
        key += '0';
        key += static_cast<char>(count >> 8);
        key += static_cast<char>(count & 0xFF);
        key += digits;
    }
    key += '\0';
    key += exact;
    return key;
}

std::u16string_view FileNameOf(const std::u16string& path)
{
    const auto slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string_view(path) : std::u16string_view(path).substr(slash + 1);
}

} // namespace

std::string NaturalKey(std::u16string_view name)
{
    return KeyOf(Utf16Points(name), name.size());
}

std::string NaturalKey(std::string_view utf8Name)
{
    return KeyOf(Utf8Points(utf8Name), utf8Name.size());
}

bool NaturalLess(std::u16string_view a, std::u16string_view b)
{
    return NaturalKey(a) < NaturalKey(b);
}

void SortByName(std::vector<std::u16string>& paths)
{
    std::vector<std::string> keys;
    keys.reserve(paths.size());
    for (const auto& path : paths)
        keys.push_back(NaturalKey(FileNameOf(path)));
    std::vector<size_t> order(paths.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<std::u16string> sorted;
    sorted.reserve(paths.size());
    for (const size_t i : order)
        sorted.push_back(std::move(paths[i]));
    paths = std::move(sorted);
}

} // namespace platform
