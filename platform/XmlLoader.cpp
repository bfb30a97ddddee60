#include "platform/XmlLoader.h"

#include "platform/Text.h"

#include <libxml/parser.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Read through a descriptor of our own: libxml2's file loader would also unescape %-sequences in the
// name and unpack compressed files.
class TReadFile
{
public:
    explicit TReadFile(const std::string& native) : FFd(::open(native.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~TReadFile()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TReadFile(const TReadFile&) = delete;
    TReadFile& operator=(const TReadFile&) = delete;

    int Fd() const { return FFd; }

private:
    int FFd;
};

struct TParserCtxtFree
{
    void operator()(xmlParserCtxt* ctxt) const noexcept { xmlFreeParserCtxt(ctxt); }
};

void IgnoreEntityDecl(void*, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {}

// The reason a file cannot be read as a document, or 0 when it can.
int OpenError(const TReadFile& file)
{
    if (file.Fd() < 0)
        return errno;
    struct stat st;
    if (::fstat(file.Fd(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? EISDIR : 0;
}

} // namespace

void InitXml()
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

XmlDocPtr LoadXml(const std::u16string& path, const XmlLoadOptions& loadOptions, XmlMessages& messages)
{
    InitXml();
    if (path.find(u'\0') != std::u16string::npos) {
        messages.Add(std::strerror(ENOENT));
        return nullptr;
    }
    const std::string native = ToUtf8(path);
    TReadFile file(native);
    if (const int error = OpenError(file); error != 0) {
        messages.Add(std::strerror(error));
        return nullptr;
    }
    std::unique_ptr<xmlParserCtxt, TParserCtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt) {
        messages.Add(std::strerror(ENOMEM));
        return nullptr;
    }
    ctxt->sax->entityDecl = IgnoreEntityDecl;
    int options = XML_PARSE_NONET | XML_PARSE_NOCDATA;
    // A huge document is only read by the transform: short texts kept inside their nodes save memory.
    if (loadOptions.huge)
        options |= XML_PARSE_HUGE | XML_PARSE_COMPACT;
    XmlDocPtr doc(xmlCtxtReadFd(ctxt.get(), file.Fd(), native.c_str(), nullptr, options));
    if (!doc || !ctxt->wellFormed) {
        if (messages.Empty())
            messages.Add("The document is not well-formed");
        return nullptr;
    }
    return doc;
}

} // namespace platform
