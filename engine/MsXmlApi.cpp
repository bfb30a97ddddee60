#include "engine/MsXmlApi.h"

#include "engine/Common.h"
#include "engine/XmlDocument.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Text.h"

#include <libxml/xmlIO.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace {

struct TStylesheetFree
{
    void operator()(xsltStylesheet* style) const noexcept { xsltFreeStylesheet(style); }
};

struct TTransformContextFree
{
    void operator()(xsltTransformContext* ctxt) const noexcept { xsltFreeTransformContext(ctxt); }
};

struct TOutputBufferFree
{
    void operator()(xmlOutputBuffer* buffer) const noexcept { xmlOutputBufferClose(buffer); }
};

using TStylesheetPtr = std::unique_ptr<xsltStylesheet, TStylesheetFree>;
using TTransformContextPtr = std::unique_ptr<xsltTransformContext, TTransformContextFree>;
using TOutputBufferPtr = std::unique_ptr<xmlOutputBuffer, TOutputBufferFree>;

// The stylesheet may read only itself (document('')); imports, other documents, writes and the network are
// refused.
int AllowOnlyStylesheet(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char* value)
{
    return ctxt != nullptr && ctxt->style != nullptr && ctxt->style->doc != nullptr &&
                   ctxt->style->doc->URL != nullptr &&
                   xmlStrEqual(ctxt->style->doc->URL, reinterpret_cast<const xmlChar*>(value))
               ? 1
               : 0;
}

xsltSecurityPrefsPtr SecurityPrefs()
{
    static xsltSecurityPrefsPtr prefs = [] {
        xsltSecurityPrefsPtr created = xsltNewSecurityPrefs();
        if (created == nullptr)
            throw std::bad_alloc();
        xsltSetSecurityPrefs(created, XSLT_SECPREF_READ_FILE, AllowOnlyStylesheet);
        xsltSetSecurityPrefs(created, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(created, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(created, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(created, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        return created;
    }();
    return prefs;
}

// The defaults also guard xsl:import and xsl:include, which are read while the stylesheet is compiled.
void InitXsltLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InitXmlLibrary();
        xsltInit();
        xsltSetDefaultSecurityPrefs(SecurityPrefs());
    });
}

// What tells one version of the stylesheet file from another; never equal when the file cannot be read.
struct TFileStamp
{
    bool Valid = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};

    bool operator==(const TFileStamp& other) const
    {
        return Valid && other.Valid && Device == other.Device && Inode == other.Inode && Size == other.Size &&
               Modified.tv_sec == other.Modified.tv_sec && Modified.tv_nsec == other.Modified.tv_nsec &&
               Changed.tv_sec == other.Changed.tv_sec && Changed.tv_nsec == other.Changed.tv_nsec;
    }
};

TFileStamp StampOf(const std::u16string& path)
{
    TFileStamp stamp;
    struct stat st;
    if (path.find(u'\0') != std::u16string::npos || ::stat(platform::ToUtf8(path).c_str(), &st) != 0)
        return stamp;
    stamp = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    return stamp;
}

// The last compiled stylesheet, reused while its file is unchanged: compiling it costs more than the
// transform of a small document, and an import transforms every document with the same one.
class TStylesheetCache
{
public:
    std::shared_ptr<xsltStylesheet> Find(const std::u16string& path, const TFileStamp& stamp)
    {
        std::lock_guard lock(FLock);
        return path == FPath && stamp == FStamp ? FStyle : nullptr;
    }
    void Keep(const std::u16string& path, const TFileStamp& stamp, std::shared_ptr<xsltStylesheet> style)
    {
        std::lock_guard lock(FLock);
        FPath = path;
        FStamp = stamp;
        FStyle = std::move(style);
    }

private:
    std::mutex FLock;
    std::u16string FPath;
    TFileStamp FStamp;
    std::shared_ptr<xsltStylesheet> FStyle;
};

TStylesheetCache& StylesheetCache()
{
    static TStylesheetCache cache;
    return cache;
}

[[noreturn]] void RaiseLoadError(const std::u16string& path, const TXmlErrorCollector& errors)
{
    throw platform::Exception(ProcessingErrorText + (u"\"" + path + u"\"\r\n") + errors.Text());
}

[[noreturn]] void RaiseEngineError(const TXmlErrorCollector& errors, const char* fallback)
{
    throw platform::Exception(errors.Empty() ? platform::FromUtf8(fallback) : errors.Text());
}

TXmlDocPtr Load(const std::u16string& path, TXmlSize size, TXmlErrorCollector& errors)
{
    TXmlDocPtr doc = LoadXmlFile(path, size, errors);
    if (!doc)
        RaiseLoadError(path, errors);
    return doc;
}

// The stylesheet takes ownership of its document once compiled; a failed compile leaves it with us.
std::shared_ptr<xsltStylesheet> Compile(TXmlDocPtr doc, TXmlErrorCollector& errors)
{
    TStylesheetPtr style(xsltParseStylesheetDoc(doc.get()));
    if (!style)
        RaiseEngineError(errors, "The stylesheet cannot be compiled");
    doc.release();
    return std::shared_ptr<xsltStylesheet>(style.release(), TStylesheetFree());
}

// Applies the stylesheet and frees the source document as soon as the result tree exists.
TXmlDocPtr Apply(xsltStylesheet* style, TXmlDocPtr source, TXmlErrorCollector& errors)
{
    TTransformContextPtr ctxt(xsltNewTransformContext(style, source.get()));
    if (!ctxt)
        RaiseEngineError(errors, "The transform cannot be started");
    xsltSetCtxtSecurityPrefs(SecurityPrefs(), ctxt.get());
    xsltSetCtxtParseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOCDATA);
    TXmlDocPtr result(xsltApplyStylesheetUser(style, source.get(), nullptr, nullptr, nullptr, ctxt.get()));
    const bool failed = !result || ctxt->state == XSLT_STATE_ERROR || ctxt->state == XSLT_STATE_STOPPED;
    ctxt.reset();
    source.reset();
    if (failed)
        RaiseEngineError(errors, "The transform failed");
    return result;
}

// The result as text, in UTF-8 whatever the stylesheet's output encoding: a declaration in it stays as the
// transform wrote it.
std::string ResultText(xmlDoc* result, xsltStylesheet* style, TXmlErrorCollector& errors)
{
    TOutputBufferPtr buffer(xmlAllocOutputBuffer(nullptr));
    if (!buffer)
        throw std::bad_alloc();
    if (xsltSaveResultTo(buffer.get(), result, style) < 0)
        RaiseEngineError(errors, "The transform's result cannot be written");
    xmlOutputBufferFlush(buffer.get());
    const xmlChar* content = xmlOutputBufferGetContent(buffer.get());
    return std::string(reinterpret_cast<const char*>(content), xmlOutputBufferGetSize(buffer.get()));
}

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
    InitXsltLibrary();
    TXmlErrorCollector errors;
    TXmlDocPtr source = Load(Source, TXmlSize::xsHuge, errors);
    const TFileStamp stamp = StampOf(Stylesheet);
    std::shared_ptr<xsltStylesheet> style = StylesheetCache().Find(Stylesheet, stamp);
    if (!style) {
        TXmlDocPtr styleDoc = Load(Stylesheet, TXmlSize::xsOrdinary, errors);
        platform::WriteFile(Output, {});
        style = Compile(std::move(styleDoc), errors);
        StylesheetCache().Keep(Stylesheet, stamp, style);
    } else {
        platform::WriteFile(Output, {});
    }
    TXmlDocPtr result = Apply(style.get(), std::move(source), errors);
    std::string text = ResultText(result.get(), style.get(), errors);
    result.reset();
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
