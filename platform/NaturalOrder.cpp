#include "platform/NaturalOrder.h"

#include "platform/Text.h"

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
        const size_t length = DecodeUtf8(text_, at_, point);
        if (length == 0)
            point = 0xDC00 + static_cast<unsigned char>(text_[at_]);
        at_ += length == 0 ? 1 : length;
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
