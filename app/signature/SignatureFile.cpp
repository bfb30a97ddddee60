/*
 * Brings a signature file to DER, whether it holds DER itself, PEM or bare base64. SignatureDer
 * tests the size, then the first byte, and treats the rest as text to be trimmed and decoded.
 * Decoding failures travel up as empty optionals and become one Unreadable at the end. Only the
 * leading byte of the result is tested; the structure behind it is not examined here.
 */
#include "app/signature/SignatureFile.h"

#include "app/signature/SignatureTexts.h"
#include "app/signature/Unreadable.h"

#include <array>
#include <optional>

namespace landex::signature {

namespace {

constexpr unsigned char DerSequence = 0x30;
constexpr std::string_view PemBegin = "-----BEGIN ";
constexpr std::string_view PemEnd = "-----END ";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimSpace(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

constexpr std::array<int, 256> Base64Values()
{
    std::array<int, 256> values{};
    // -1 marks characters outside the alphabet, and 256 entries cover every unsigned char.
    values.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    return values;
}

// Base64 with any white space between the characters; nothing after the padding.
std::optional<std::string> DecodeBase64(std::string_view text)
{
    static constexpr auto values = Base64Values();
    std::string bytes;
    unsigned bits = 0;
    int count = 0;
    int padding = 0;
    for (const char c : text) {
        if (IsSpace(c))
            continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        // The cast matters: a char above 127 may be negative and would index before the table.
        const int value = values[static_cast<unsigned char>(c)];
        if (value < 0 || padding > 0)
            return std::nullopt;
        // Four characters of six bits make three bytes: "MIIB" is 12, 8, 8, 1 and gives 30 82 01
        // in hex.
        bits = (bits << 6) | static_cast<unsigned>(value);
        if (++count == 4) {
            bytes += static_cast<char>((bits >> 16) & 0xFF);
            bytes += static_cast<char>((bits >> 8) & 0xFF);
            bytes += static_cast<char>(bits & 0xFF);
            bits = 0;
            count = 0;
        }
    }
    // One left-over character has six bits, too few for a byte. Padding may be missing, but if
    // present it must complete the group of four: "MA==" and "MA" pass, "MA=" does not.
    if (count == 1 || padding > 2 || (padding > 0 && count + padding != 4))
        return std::nullopt;
    // Two characters carry 12 bits, of which the last four are dropped: "MA" is 768, and 768 >> 4
    // is 0x30.
    if (count == 2)
        bytes += static_cast<char>((bits >> 4) & 0xFF);
    // Three characters carry 18 bits: two bytes and two bits to drop.
    if (count == 3) {
        bytes += static_cast<char>((bits >> 10) & 0xFF);
        bytes += static_cast<char>((bits >> 2) & 0xFF);
    }
    return bytes;
}

// The base64 between the first BEGIN line and its END line, whatever the label.
std::optional<std::string_view> PemBody(std::string_view text)
{
    const auto headerEnd = text.find('\n');
    const auto end = text.find(PemEnd);
    // Refuses a text without a line break or END, and one whose END stands in the first line,
    // where the length below would wrap round.
    if (headerEnd == std::string_view::npos || end == std::string_view::npos || end < headerEnd)
        return std::nullopt;
    return text.substr(headerEnd + 1, end - headerEnd - 1);
}

} // namespace

std::string SignatureDer(std::string_view bytes)
{
    if (bytes.size() > MaxSignatureBytes)
        throw Unreadable(std::u16string(TooLargeText));
    // 0x30 is also the character '0', but base64 of data starting with 0x30 begins with 'M' (0x30
    // >> 2 is 12), so the two forms cannot be confused. DER is returned untrimmed, since its last
    // bytes may look like white space.
    if (!bytes.empty() && static_cast<unsigned char>(bytes.front()) == DerSequence)
        return std::string(bytes);
    const auto text = TrimSpace(bytes);
    std::optional<std::string> der;
    if (text.starts_with(PemBegin)) {
        // Without a body der stays empty and is refused below.
        if (const auto body = PemBody(text))
            der = DecodeBase64(*body);
    } else {
        der = DecodeBase64(text);
    }
    if (!der || der->empty() || static_cast<unsigned char>(der->front()) != DerSequence)
        throw Unreadable(std::u16string(NotEncodedText));
    return *der;
}

} // namespace landex::signature
