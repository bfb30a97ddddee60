#pragma once
// The document-info transform: an XSLT 1.0 stylesheet applied to a registry document, the result written to a file.

#include "engine/DataBase.Intf.h"
#include "platform/Exception.h"
#include "platform/XmlLoader.h"

#include <string>

// ProcessingErrorText's failure: the file that cannot be loaded and its parser's messages, kept apart too.
class __attribute__((visibility("default"))) TProcessingError : public platform::Exception
{
public:
    TProcessingError(const std::u16string& Path, const std::u16string& Reasons)
        : platform::Exception(ProcessingErrorText + (u"\"" + Path + u"\"\r\n") + Reasons,
                              platform::ErrorCategory::BrokenXml),
          FReasons(Reasons)
    {
    }
    const std::u16string& Reasons() const noexcept { return FReasons; }

private:
    std::u16string FReasons;
};

// Text encodings of the transform's output, with their byte-order marks.
enum class TTextEncoding
{
    teUTF8,             // EF BB BF
    teUnicode,          // UTF-16 little-endian, FF FE
    teBigEndianUnicode, // UTF-16 big-endian, FE FF
    teASCII             // no mark; characters outside ASCII become '?'
};

// Applies Stylesheet to Source and writes the result text to Output in Encoding, the byte-order mark first when
// WritePreamble is set. Returns true when the output is written; raises platform::Exception otherwise. A source
// or stylesheet that cannot be loaded raises ProcessingErrorText, the path in quotes, CR LF and every parser
// message, and leaves Output untouched; later failures leave Output behind, empty.
bool TransformXmlFile(const std::u16string& Source, const std::u16string& Stylesheet, const std::u16string& Output,
                      TTextEncoding Encoding, bool WritePreamble);
bool TransformXmlFile(const std::u16string& Source, const std::u16string& Stylesheet, const std::u16string& Output);

// The document-info file of XmlFile made by Stylesheet (the engine's configured one), UTF-8 without a byte-order
// mark.
bool MakeInfoFile(const std::u16string& XmlFile, const std::u16string& InfoFile, const std::u16string& Stylesheet);
// MakeInfoFile of a document not yet written: the bytes Read gives are written to XmlFile and parsed in the same
// pass. Neither file is flushed (scratch files of the import). What Read raises passes to the caller.
bool MakeInfoFileWhileWriting(const std::u16string& XmlFile, const std::u16string& InfoFile,
                              const std::u16string& Stylesheet, const platform::XmlByteSource& Read);
