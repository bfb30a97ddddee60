/*
 * Converts text between UTF-8 and UTF-16 and trims, folds, fills in and escapes UTF-16 text.
 * FromUtf8 has DecodeUtf8 judge each position and turns a byte it refuses into a lone low
 * surrogate; ToUtf8 recognises those surrogates and writes the bytes back. The two must keep to
 * the same escape range, or names that are not valid UTF-8 change on the way.
 */
#include "platform/Text.h"

#include <algorithm>

namespace platform {

namespace {

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // Twenty bits remain, ten for each surrogate: U+1F600 leaves 0xF600, which gives D83D and
        // DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

} // namespace

// The size of the code point picks the length; U+20AC takes three bytes, E2 82 AC. Surrogates and
// values above U+10FFFF are not checked here, so the caller has to keep them out, as ToUtf8 does.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    size_t len = 0;
    // The smallest code point that needs this length; anything below it is an overlong form.
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + len > text.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // C0 80 decodes to 0, below the minimum of 0x80, and is refused. On refusal cp may already
    // hold a partial value, so only the returned length tells whether it counts.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A proper pair is tested first, because its low half may lie in the escape range and must
        // not be taken for a raw byte.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xDC80 && c <= 0xDCFF) {
            out += static_cast<char>(c - 0xDC00); // an escaped raw byte
            continue;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate that is neither paired nor an escape has no UTF-8 form and becomes the
            // replacement character.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t len = DecodeUtf8(text, i, cp);
        if (len == 0) {
            // Byte E9 becomes U+DCE9. ASCII always decodes, so only bytes from 0x80 up get here;
            // stepping on by one byte lets decoding resume at the next valid sequence.
            out += static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(text[i]));
            ++i;
        } else {
            AppendUtf16(out, cp);
            i += len;
        }
    }
    return out;
}

char16_t AsciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

std::u16string AsciiLower(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out)
        c = AsciiLower(c);
    return out;
}

std::u16string FoldLines(std::u16string_view text, std::u16string_view separator)
{
    std::u16string line;
    bool inBreak = false;
    for (const char16_t c : text) {
        if (c == u'\r' || c == u'\n') {
            inBreak = true;
            continue;
        }
        // The separator waits for the next piece of text, so breaks at either end add nothing.
        // With " / " as separator, "a " and "b" give "a / b". A separator of blanks alone has no
        // first non-blank, and the min turns that npos into an empty remainder where substr would
        // throw.
        if (inBreak && !line.empty())
            line += line.back() == u' '
                        ? separator.substr(std::min(separator.find_first_not_of(u' '), separator.size()))
                        : separator;
        inBreak = false;
        line += c;
    }
    return line;
}

std::u16string NumberText(long long value)
{
    const auto digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string Trim(std::u16string_view text)
{
    // Delphi's Trim: every control character and the blank count as white space.
    size_t b = 0;
    size_t e = text.size();
    while (b < e && text[b] <= u' ')
        ++b;
    while (e > b && text[e - 1] <= u' ')
        --e;
    return std::u16string(text.substr(b, e - b));
}

std::u16string FormatText(std::u16string_view text, std::initializer_list<std::u16string_view> values)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "%0" wraps round to a huge slot and a final % gets values.size(), so both fail the test
        // below and are copied as they stand. One digit is read: "%10" is the first value followed
        // by 0. Inserted values are not searched for further slots.
        const size_t slot = i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - u'1') : values.size();
        if (text[i] == u'%' && slot < values.size()) {
            out += values.begin()[slot];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::u16string ControlsEscaped(std::u16string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::u16string out;
    for (const char16_t c : text) {
        // All of these lie below 0x100, so two hex digits are enough: 0x1B becomes \x1b.
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) {
            out += u"\\x";
            out += static_cast<char16_t>(hex[(c >> 4) & 0xf]);
            out += static_cast<char16_t>(hex[c & 0xf]);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace platform
