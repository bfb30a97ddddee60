#include "engine/MsXmlApi.h"

#include "engine/Common.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Text.h"
#include "platform/XsltTransform.h"

namespace {

std::string Preamble(TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::teUTF8:
        return "\xEF\xBB\xBF";
    case TTextEncoding::teUnicode:
        return "\xFF\xFE";
    case TTextEncoding::teBigEndianUnicode:
        return "\xFE\xFF";
    case TTextEncoding::teASCII:
        break;
    }
    return {};
}

std::string Utf16Bytes(const std::u16string& text, bool bigEndian)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t c : text) {
        const char high = static_cast<char>(c >> 8);
        const char low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string AsciiBytes(const std::u16string& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        bytes += c < 0x80 ? static_cast<char>(c) : '?';
        // A surrogate pair is one character.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
    }
    return bytes;
}

// The UTF-8 text re-encoded; UTF-8 itself is written as it is.
std::string Encode(std::string utf8, TTextEncoding encoding)
{
    switch (encoding) {
    case TTextEncoding::teUTF8:
        return utf8;
    case TTextEncoding::teUnicode:
        return Utf16Bytes(platform::FromUtf8(utf8), false);
    case TTextEncoding::teBigEndianUnicode:
        return Utf16Bytes(platform::FromUtf8(utf8), true);
    case TTextEncoding::teASCII:
        return AsciiBytes(platform::FromUtf8(utf8));
    }
    return utf8;
}

} // namespace

bool TransformXmlFile(const std::u16string& Source, const std::u16string& Stylesheet, const std::u16string& Output,
                      TTextEncoding Encoding, bool WritePreamble)
{
    std::string text;
    try {
        platform::XsltTransform transform(Stylesheet);
        transform.LoadSource(Source);
        platform::WriteFile(Output, {});
        text = transform.Apply();
    } catch (const platform::XmlLoadError& error) {
        throw platform::Exception(ProcessingErrorText + (u"\"" + error.Path() + u"\"\r\n") + error.Reasons());
    }
    std::string bytes = Encode(std::move(text), Encoding);
    if (WritePreamble)
        bytes.insert(0, Preamble(Encoding));
    // The information report writes beside a stored document: a crash must not leave a torn file there.
    platform::WriteFileAtomic(Output, bytes);
    return true;
}

bool TransformXmlFile(const std::u16string& Source, const std::u16string& Stylesheet, const std::u16string& Output)
{
    return TransformXmlFile(Source, Stylesheet, Output, TTextEncoding::teUTF8, false);
}

bool MakeInfoFile(const std::u16string& XmlFile, const std::u16string& InfoFile)
{
    return TransformXmlFile(XmlFile, GetXSLTFile(), InfoFile, TTextEncoding::teUTF8, false);
}
