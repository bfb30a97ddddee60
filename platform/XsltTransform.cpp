#include "platform/XsltTransform.h"

#include "platform/FileServices.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"
#include "platform/XmlMemory.h"

#include <libxml/xmlIO.h>
#include <libxml/xpath.h>
#include <libxslt/keys.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>

namespace platform {

struct StylesheetFree
{
    void operator()(xsltStylesheet* style) const noexcept { xsltFreeStylesheet(style); }
};

// What a stylesheet declares at its top level beside its templates.
struct Declarations
{
    std::vector<std::string> unread;
    std::vector<std::pair<std::string, std::string>> unreadByRoot; // (root, element)
    std::vector<std::pair<std::string, std::string>> unreadUnless; // an element, the parameter that keeps it
    std::vector<std::string> readable;                             // canonical folders, each ending in '/'
    std::vector<std::string> pieces;
    std::vector<std::pair<std::string, std::string>> pieceKeys; // a piece's path, the XPath of its key
};

// A document a transform read through document(), with the keys computed on it and its file's version.
struct KeptDocument
{
    xsltDocument* document = nullptr;
    FileStamp stamp;
};
using KeptDocuments = std::vector<KeptDocument>;

void Free(const KeptDocuments& kept)
{
    for (const KeptDocument& entry : kept) {
        xsltFreeDocumentKeys(entry.document);
        xmlFreeDoc(entry.document->doc);
        xmlFree(entry.document);
    }
}

// libxslt reads the documents of document() again in every transform, and the stylesheet's dictionaries cost
// more to read than a small document to transform: they are kept with the compiled stylesheet while their files
// are unchanged. Each set serves one transform at a time, since a transform computes keys on them.
class CompiledStylesheet
{
public:
    CompiledStylesheet(xsltStylesheet* style, Declarations declared) : style_(style), declared_(std::move(declared)) {}
    ~CompiledStylesheet()
    {
        for (const KeptDocuments& kept : kept_)
            Free(kept);
    }
    CompiledStylesheet(const CompiledStylesheet&) = delete;
    CompiledStylesheet& operator=(const CompiledStylesheet&) = delete;

    xsltStylesheet* Get() const { return style_.get(); }
    const Declarations& Declared() const { return declared_; }

    // A set of kept documents for one transform, empty when every set is in use.
    KeptDocuments Take() const
    {
        std::lock_guard lock(lock_);
        if (kept_.empty())
            return {};
        KeptDocuments taken = std::move(kept_.back());
        kept_.pop_back();
        return taken;
    }
    void GiveBack(KeptDocuments kept) const
    {
        std::lock_guard lock(lock_);
        kept_.push_back(std::move(kept));
    }

private:
    std::unique_ptr<xsltStylesheet, StylesheetFree> style_;
    Declarations declared_;
    mutable std::mutex lock_;
    mutable std::vector<KeptDocuments> kept_;
};

namespace {

struct TransformContextFree
{
    void operator()(xsltTransformContext* ctxt) const noexcept { xsltFreeTransformContext(ctxt); }
};

struct OutputBufferFree
{
    void operator()(xmlOutputBuffer* buffer) const noexcept { xmlOutputBufferClose(buffer); }
};

using TransformContextPtr = std::unique_ptr<xsltTransformContext, TransformContextFree>;
using OutputBufferPtr = std::unique_ptr<xmlOutputBuffer, OutputBufferFree>;

// A file: URL as a path ("file:///C:/x" and "file:/C:/x" name "C:/x" on Windows); anything else as it is.
std::string PathOfFileUrl(const char* url)
{
    std::string name = url;
    if (name.starts_with("file://"))
        name.erase(0, 7);
    else if (name.starts_with("file:/"))
        name.erase(0, 5);
    if (name.size() > 2 && name[0] == '/' && name[2] == ':')
        name.erase(0, 1);
    return name;
}

// Whether path names an .xml file inside one of the canonical folders, after links and ".." are resolved.
bool InReadableFolder(const char* path, const std::vector<std::string>& folders)
{
    if (path == nullptr || folders.empty())
        return false;
    const std::string name = PathOfFileUrl(path);
    if (!name.ends_with(".xml"))
        return false;
    const std::string resolved = CanonicalPath(name);
    if (resolved.empty())
        return false;
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& folder) { return resolved.starts_with(folder); });
}

// The stylesheet may read itself (document('')) and the files of the folders it declares readable, which a
// transform finds through its context's private pointer; imports, other documents, writes and the network are
// refused.
int AllowOnlyStylesheet(xsltSecurityPrefsPtr, xsltTransformContextPtr ctxt, const char* value)
{
    if (ctxt == nullptr || ctxt->style == nullptr || ctxt->style->doc == nullptr || ctxt->style->doc->URL == nullptr)
        return 0;
    if (xmlStrEqual(ctxt->style->doc->URL, reinterpret_cast<const xmlChar*>(value)))
        return 1;
    // A document kept from an earlier transform passed this check when it was read.
    for (const xsltDocument* kept = ctxt->docList; kept != nullptr && value != nullptr; kept = kept->next)
        if (kept->main == 0 && kept->doc != nullptr &&
            xmlStrEqual(kept->doc->URL, reinterpret_cast<const xmlChar*>(value)))
            return 1;
    // The same file named another way (libxml2 on Windows names it as a path, the stylesheet as a URL).
    if (value != nullptr) {
        const auto self = CanonicalPath(PathOfFileUrl(reinterpret_cast<const char*>(ctxt->style->doc->URL)));
        if (!self.empty() && self == CanonicalPath(PathOfFileUrl(value)))
            return 1;
    }
    const auto* declared = static_cast<const Declarations*>(ctxt->_private);
    return declared != nullptr && InReadableFolder(value, declared->readable) ? 1 : 0;
}

// libxslt takes a Windows path's drive ("C:/x") for a URL scheme and asks the network's rule: such a path is a
// file and gets the files' rule; every real network URL stays refused.
int AllowOnlyStylesheetOnDrive(xsltSecurityPrefsPtr prefs, xsltTransformContextPtr ctxt, const char* value)
{
    const bool drive = value != nullptr && std::isalpha(static_cast<unsigned char>(value[0])) && value[1] == ':' &&
                       (value[2] == '/' || value[2] == '\\');
    return drive ? AllowOnlyStylesheet(prefs, ctxt, value) : 0;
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
        xsltSetSecurityPrefs(created, XSLT_SECPREF_READ_NETWORK, AllowOnlyStylesheetOnDrive);
        xsltSetSecurityPrefs(created, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        return created;
    }();
    return prefs;
}

// The defaults also guard xsl:import and xsl:include, which are read while the stylesheet is compiled.
void InitXslt()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InitXml();
        xsltInit();
        xsltSetDefaultSecurityPrefs(SecurityPrefs());
    });
}

// The last compiled stylesheet, reused while its file is unchanged: compiling it costs more than the
// transform of a small document, and an import transforms every document with the same one.
class StylesheetCache
{
public:
    std::shared_ptr<CompiledStylesheet> Find(const std::u16string& path, const FileStamp& stamp)
    {
        std::lock_guard lock(lock_);
        return path == path_ && stamp == stamp_ ? style_ : nullptr;
    }
    void Keep(const std::u16string& path, const FileStamp& stamp, std::shared_ptr<CompiledStylesheet> style)
    {
        std::lock_guard lock(lock_);
        path_ = path;
        stamp_ = stamp;
        style_ = std::move(style);
    }

private:
    std::mutex lock_;
    std::u16string path_;
    FileStamp stamp_;
    std::shared_ptr<CompiledStylesheet> style_;
};

StylesheetCache& Cache()
{
    static StylesheetCache cache;
    return cache;
}

[[noreturn]] void RaiseEngineError(const XmlMessages& messages, const char* fallback)
{
    throw Exception(messages.Empty() ? FromUtf8(fallback) : messages.Text());
}

XmlDocPtr Load(const std::u16string& path, const XmlLoadOptions& options, XmlMessages& messages)
{
    XmlDocPtr doc = LoadXml(path, options, messages);
    if (!doc)
        throw XmlLoadError(path, messages.Text());
    return doc;
}

// The folder named relative to the stylesheet, canonical and ending in '/'; empty when it does not exist.
std::string CanonicalFolder(const std::u16string& stylesheet, const std::string& relative)
{
    const std::string base = ToUtf8(stylesheet);
    const size_t slash = base.rfind('/');
    const std::string joined =
        relative.starts_with('/') ? relative : (slash == std::string::npos ? "" : base.substr(0, slash + 1)) + relative;
    std::string folder = CanonicalPath(joined);
    if (folder.empty())
        return {};
    return folder.ends_with('/') ? folder : folder + '/';
}

// An attribute of no namespace, empty when missing.
std::string Property(const xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// The top-level declarations <landex:unread element="..."/>, <landex:readable folder="..."/> and
// <landex:piece path="..." key="..."/>.
Declarations DeclarationsOf(xmlDoc* doc, const std::u16string& stylesheet)
{
    Declarations declared;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root != nullptr ? root->children : nullptr; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || node->ns == nullptr ||
            !xmlStrEqual(node->ns->href, reinterpret_cast<const xmlChar*>(UnreadNamespace)))
            continue;
        const std::string name = reinterpret_cast<const char*>(node->name);
        const std::string text = Property(node, name == "unread" ? "element" : name == "readable" ? "folder" : "path");
        if (text.empty())
            continue;
        if (name == "unread") {
            if (std::string within = Property(node, "root"); !within.empty())
                declared.unreadByRoot.emplace_back(std::move(within), text);
            else if (std::string unless = Property(node, "unless"); !unless.empty())
                declared.unreadUnless.emplace_back(text, std::move(unless));
            else
                declared.unread.push_back(text);
        } else if (name == "readable") {
            if (const std::string folder = CanonicalFolder(stylesheet, text); !folder.empty())
                declared.readable.push_back(folder);
        } else if (name == "piece") {
            declared.pieces.push_back(text);
            if (std::string key = Property(node, "key"); !key.empty())
                declared.pieceKeys.emplace_back(text, std::move(key));
        }
    }
    return declared;
}

// The stylesheet takes ownership of its document once compiled; a failed compile leaves it with us.
std::shared_ptr<CompiledStylesheet> Compile(XmlDocPtr doc, Declarations declared, XmlMessages& messages)
{
    xsltStylesheet* style = xsltParseStylesheetDoc(doc.get());
    if (style == nullptr)
        RaiseEngineError(messages, "The stylesheet cannot be compiled");
    doc.release();
    return std::make_shared<CompiledStylesheet>(style, std::move(declared));
}

// The kept documents whose files are as they were read; the others are freed, to be read again.
KeptDocuments Unchanged(KeptDocuments kept)
{
    KeptDocuments changed;
    std::erase_if(kept, [&changed](const KeptDocument& entry) {
        const auto* url = reinterpret_cast<const char*>(entry.document->doc->URL);
        if (url != nullptr && entry.stamp == StampOf(FromUtf8(PathOfFileUrl(url))))
            return false;
        changed.push_back(entry);
        return true;
    });
    Free(changed);
    return kept;
}

// Takes the documents the transform read through document() out of its context, which would free them.
KeptDocuments ReadDocuments(xsltTransformContext& ctxt)
{
    KeptDocuments read;
    for (xsltDocument** link = &ctxt.docList; *link != nullptr;) {
        xsltDocument* document = *link;
        if (document->main != 0 || document->doc == nullptr || document->doc->URL == nullptr) {
            link = &document->next;
            continue;
        }
        *link = document->next;
        document->next = nullptr;
        read.push_back({document, StampOf(FromUtf8(PathOfFileUrl(reinterpret_cast<const char*>(document->doc->URL))))});
    }
    return read;
}

// Applies the stylesheet to the source, which stays the caller's.
XmlDocPtr Run(const CompiledStylesheet& compiled, xmlDoc* source, const XsltParameters& parameters,
              XmlMessages& messages)
{
    xsltStylesheet* style = compiled.Get();
    TransformContextPtr ctxt(xsltNewTransformContext(style, source));
    if (!ctxt)
        RaiseEngineError(messages, "The transform cannot be started");
    ctxt->_private = const_cast<Declarations*>(&compiled.Declared());
    // Linked after the source's entry; the context frees them with itself unless they are handed back.
    for (const KeptDocument& entry : Unchanged(compiled.Take())) {
        xsltDocument*& after = ctxt->docList != nullptr ? ctxt->docList->next : ctxt->docList;
        entry.document->next = after;
        after = entry.document;
    }
    std::vector<const char*> pairs;
    for (const auto& [name, value] : parameters) {
        pairs.push_back(name.c_str());
        pairs.push_back(value.c_str());
    }
    pairs.push_back(nullptr);
    if (xsltQuoteUserParams(ctxt.get(), pairs.data()) != 0)
        RaiseEngineError(messages, "The transform's parameters cannot be set");
    xsltSetCtxtSecurityPrefs(SecurityPrefs(), ctxt.get());
    xsltSetCtxtParseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOCDATA);
    XmlDocPtr result(xsltApplyStylesheetUser(style, source, nullptr, nullptr, nullptr, ctxt.get()));
    const bool failed = !result || ctxt->state == XSLT_STATE_ERROR || ctxt->state == XSLT_STATE_STOPPED;
    if (!failed)
        compiled.GiveBack(ReadDocuments(*ctxt));
    ctxt.reset();
    if (failed)
        RaiseEngineError(messages, "The transform failed");
    return result;
}

std::string ResultText(xmlDoc* result, xsltStylesheet* style, XmlMessages& messages)
{
    OutputBufferPtr buffer(xmlAllocOutputBuffer(nullptr));
    if (!buffer)
        throw std::bad_alloc();
    if (xsltSaveResultTo(buffer.get(), result, style) < 0)
        RaiseEngineError(messages, "The transform's result cannot be written");
    xmlOutputBufferFlush(buffer.get());
    const xmlChar* content = xmlOutputBufferGetContent(buffer.get());
    return std::string(reinterpret_cast<const char*>(content), xmlOutputBufferGetSize(buffer.get()));
}

} // namespace

XsltTransform::XsltTransform(const std::u16string& stylesheet)
    : path_(stylesheet), stamp_(std::make_unique<FileStamp>(StampOf(stylesheet)))
{
    InitXslt();
    style_ = Cache().Find(stylesheet, *stamp_);
    if (style_) {
        declared_ = std::make_unique<Declarations>(style_->Declared());
    } else {
        XmlLoadOptions options;
        options.followLinks = true;
        styleDoc_ = Load(stylesheet, options, messages_);
        declared_ = std::make_unique<Declarations>(DeclarationsOf(styleDoc_.get(), stylesheet));
    }
    unread_ = declared_->unread;
}

XsltTransform::~XsltTransform() = default;

XmlLoadOptions XsltTransform::SourceOptions() const
{
    return {.huge = true, .skippedElements = unread_, .skippedElementsByRoot = declared_->unreadByRoot};
}

void XsltTransform::LoadSource(const std::u16string& source)
{
    source_ = Load(source, SourceOptions(), messages_);
}

void XsltTransform::LoadSource(const std::u16string& name, const XmlByteSource& read)
{
    source_ = LoadXml(name, read, SourceOptions(), messages_);
    if (!source_)
        throw XmlLoadError(name, messages_.Text());
}

void XsltTransform::Compiled()
{
    if (!style_) {
        style_ = Compile(std::move(styleDoc_), *declared_, messages_);
        Cache().Keep(path_, *stamp_, style_);
    }
}

std::string XsltTransform::Apply(const XsltParameters& parameters)
{
    Compiled();
    // The source is freed as soon as the result tree exists, before its text is made.
    XmlDocPtr result = Run(*style_, source_.get(), parameters, messages_);
    source_.reset();
    return ResultText(result.get(), style_->Get(), messages_);
}

namespace {

struct CompiledPathFree
{
    void operator()(xmlXPathCompExpr* path) const noexcept { xmlXPathFreeCompExpr(path); }
};
using CompiledPathPtr = std::unique_ptr<xmlXPathCompExpr, CompiledPathFree>;

struct PathContextFree
{
    void operator()(xmlXPathContext* context) const noexcept { xmlXPathFreeContext(context); }
};

struct PathObjectFree
{
    void operator()(xmlXPathObject* object) const noexcept { xmlXPathFreeObject(object); }
};

// The local names of a path from the root ("KPT/CadastralBlocks/*").
std::vector<std::string> StepsOf(const std::string& path)
{
    std::vector<std::string> steps;
    for (size_t begin = 0, slash = 0; slash != std::string::npos; begin = slash + 1) {
        slash = path.find('/', begin);
        steps.push_back(path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin));
    }
    return steps;
}

// Whether the element lies at those steps from the root, "*" standing for any one name.
bool LiesAt(const xmlNode& element, const std::vector<std::string>& steps)
{
    const xmlNode* node = &element;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step, node = node->parent)
        if (node == nullptr || node->type != XML_ELEMENT_NODE ||
            (*step != "*" && *step != reinterpret_cast<const char*>(node->name)))
            return false;
    return node != nullptr && node->type == XML_DOCUMENT_NODE;
}

// Tells the pieces whose declared key is not the one wanted; a piece declared without a key is always wanted.
class PieceKeys
{
public:
    PieceKeys(const std::vector<std::pair<std::string, std::string>>& declared, std::string wanted)
        : wanted_(std::move(wanted))
    {
        if (wanted_.empty())
            return;
        for (const auto& [path, key] : declared)
            if (CompiledPathPtr compiled{xmlXPathCompile(reinterpret_cast<const xmlChar*>(key.c_str()))})
                keys_.emplace_back(StepsOf(path), std::move(compiled));
    }

    bool Unwanted(xmlDoc& doc, xmlNode& piece) const
    {
        for (const auto& [steps, key] : keys_)
            if (LiesAt(piece, steps))
                return KeyOf(doc, piece, *key) != wanted_;
        return false;
    }

private:
    static std::string KeyOf(xmlDoc& doc, xmlNode& piece, xmlXPathCompExpr& key)
    {
        const std::unique_ptr<xmlXPathContext, PathContextFree> context(xmlXPathNewContext(&doc));
        if (!context)
            throw std::bad_alloc();
        context->node = &piece;
        const std::unique_ptr<xmlXPathObject, PathObjectFree> value(xmlXPathCompiledEval(&key, context.get()));
        if (!value)
            return {};
        xmlChar* text = xmlXPathCastToString(value.get());
        std::string found = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        xmlFree(text);
        return found;
    }

    std::string wanted_;
    std::vector<std::pair<std::vector<std::string>, CompiledPathPtr>> keys_;
};

} // namespace

void XsltTransform::ApplyInPieces(const std::u16string& source, const XsltParameters& parameters,
                                  const std::function<void(const std::string& result)>& take, size_t batchBytes,
                                  const std::string& onlyKey)
{
    Compiled();
    XmlLoadOptions options = SourceOptions();
    options.pieces = declared_->pieces;
    for (const auto& [element, parameter] : declared_->unreadUnless)
        if (std::any_of(
                parameters.begin(), parameters.end(),
                // clang 14 cannot capture a structured binding by [&]: named capture.
                [&wanted = parameter](const auto& given) { return given.first == wanted && given.second == "0"; }))
            options.skippedElements.push_back(element);
    XsltParameters inPieces = parameters;
    inPieces.emplace_back("Pieces", "1");
    std::vector<xmlNode*> batch;
    size_t held = XmlBytesInUse();
    const auto transformBatch = [&](xmlDoc& doc) {
        XmlDocPtr result = Run(*style_, &doc, inPieces, messages_);
        for (xmlNode* piece : batch) {
            xmlUnlinkNode(piece);
            xmlFreeNode(piece);
        }
        batch.clear();
        take(ResultText(result.get(), style_->Get(), messages_));
        held = XmlBytesInUse();
    };
    const PieceKeys keys(declared_->pieceKeys, onlyKey);
    options.pieceDone = [&](xmlDoc& doc, xmlNode& piece) {
        if (keys.Unwanted(doc, piece)) {
            xmlUnlinkNode(&piece);
            xmlFreeNode(&piece);
            return;
        }
        batch.push_back(&piece);
        if (batchBytes == 0 || XmlBytesInUse() > held + batchBytes)
            transformBatch(doc);
    };
    XmlDocPtr doc = Load(source, options, messages_);
    if (!batch.empty())
        transformBatch(*doc);
    XmlDocPtr result = Run(*style_, doc.get(), parameters, messages_);
    doc.reset();
    take(ResultText(result.get(), style_->Get(), messages_));
}

std::string TransformToText(const std::u16string& source, const std::u16string& stylesheet)
{
    XsltTransform transform(stylesheet);
    transform.LoadSource(source);
    return transform.Apply();
}

} // namespace platform
