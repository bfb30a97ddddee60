#include "platform/XmlEncodings.h"

#include "platform/Text.h"
#include "platform/WindowsCalls.h"

#include <array>
#include <libxml/encoding.h>
#include <string>

namespace platform {

namespace {

// The UTF-8 form of each byte of a code page, made once from the system's table.
using ByteTable = std::array<std::string, 256>;

ByteTable MakeTable(unsigned codePage)
{
    ByteTable table;
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        wchar_t wide = 0;
        if (::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, &in, 1, &wide, 1) == 1)
            table[byte] = ToUtf8(std::u16string(1, static_cast<char16_t>(wide)));
        else
            table[byte] = "\xEF\xBF\xBD";
    }
    return table;
}

// libxml2's input function: as many whole characters as fit; inlen and outlen report what was used.
int Decode(const ByteTable& table, unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    int read = 0, written = 0;
    while (read < *inlen) {
        const auto& utf8 = table[in[read]];
        if (written + static_cast<int>(utf8.size()) > *outlen)
            break;
        for (const char c : utf8)
            out[written++] = static_cast<unsigned char>(c);
        ++read;
    }
    *inlen = read;
    *outlen = written;
    return written;
}

template <unsigned CodePage> int DecodeFrom(unsigned char* out, int* outlen, const unsigned char* in, int* inlen)
{
    static const ByteTable table = MakeTable(CodePage);
    return Decode(table, out, outlen, in, inlen);
}

} // namespace

void RegisterSystemEncodings()
{
    xmlNewCharEncodingHandler("WINDOWS-1251", DecodeFrom<1251>, nullptr);
    xmlNewCharEncodingHandler("CP866", DecodeFrom<866>, nullptr);
    xmlNewCharEncodingHandler("KOI8-R", DecodeFrom<20866>, nullptr);
    xmlAddEncodingAlias("WINDOWS-1251", "CP1251");
    xmlAddEncodingAlias("CP866", "IBM866");
}

} // namespace platform
