#include "engine/MsXmlApi.h"

#include "engine/Common.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Text.h"
#include "platform/XsltTransform.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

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

// The steps in their order: the stylesheet and the source loaded, the output created, the transform. A file
// that cannot be loaded leaves the output untouched; a later failure leaves it empty.
std::string TransformText(const std::u16string& Stylesheet, const std::function<void(platform::XsltTransform&)>& Load,
                          const std::u16string& Output)
{
    try {
        platform::XsltTransform transform(Stylesheet);
        Load(transform);
        platform::WriteFile(Output, {});
        return transform.Apply();
    } catch (const platform::XmlLoadError& error) {
        throw TProcessingError(error.Path(), error.Reasons());
    }
}

// Bytes of a document taken from Read in large pieces, each written to the file before the parser sees it.
class TWrittenSource
{
public:
    TWrittenSource(const platform::XmlByteSource& Read, const platform::ByteSink& Write)
        : FRead(Read), FWrite(Write), FBuffer(BufferSize)
    {
    }

    size_t Take(char* buffer, size_t capacity)
    {
        if (FAt == FEnd && !Fill())
            return 0;
        const size_t n = std::min(capacity, FEnd - FAt);
        std::memcpy(buffer, FBuffer.data() + FAt, n);
        FAt += n;
        return n;
    }

    // The parser stops at the document's end; what follows it is written all the same.
    void WriteRest()
    {
        FAt = FEnd;
        while (Fill())
            FAt = FEnd;
    }

private:
    static constexpr size_t BufferSize = 1 << 18;

    bool Fill()
    {
        FAt = 0;
        FEnd = 0;
        while (FEnd < FBuffer.size()) {
            const size_t n = FRead(FBuffer.data() + FEnd, FBuffer.size() - FEnd);
            if (n == 0)
                break;
            FEnd += n;
        }
        FWrite(FBuffer.data(), FEnd);
        return FEnd > 0;
    }

    const platform::XmlByteSource& FRead;
    const platform::ByteSink& FWrite;
    std::vector<char> FBuffer;
    size_t FAt = 0;
    size_t FEnd = 0;
};

} // namespace

bool TransformXmlFile(const std::u16string& Source, const std::u16string& Stylesheet, const std::u16string& Output,
                      TTextEncoding Encoding, bool WritePreamble)
{
    std::string bytes =
        Encode(TransformText(
                   Stylesheet, [&](platform::XsltTransform& transform) { transform.LoadSource(Source); }, Output),
               Encoding);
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

bool MakeInfoFile(const std::u16string& XmlFile, const std::u16string& InfoFile, const std::u16string& Stylesheet)
{
    return TransformXmlFile(XmlFile, Stylesheet, InfoFile, TTextEncoding::teUTF8, false);
}

bool MakeInfoFileWhileWriting(const std::u16string& XmlFile, const std::u16string& InfoFile,
                              const std::u16string& Stylesheet, const platform::XmlByteSource& Read)
{
    const auto load = [&](platform::XsltTransform& transform) {
        platform::WriteFileInPlace(XmlFile, [&](const platform::ByteSink& write) {
            TWrittenSource source(Read, write);
            transform.LoadSource(XmlFile, [&](char* buffer, size_t capacity) { return source.Take(buffer, capacity); });
            source.WriteRest();
        });
    };
    // Both files are scratch in the working folder, stored (and flushed) by the import.
    platform::WriteFile(InfoFile, TransformText(Stylesheet, load, InfoFile));
    return true;
}
