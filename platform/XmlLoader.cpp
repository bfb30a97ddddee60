#include "platform/XmlLoader.h"

#include "platform/AttributeCounter.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"
#include "platform/XmlEncodings.h"
#include "platform/XmlMemory.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

struct ParserCtxtFree
{
    void operator()(xmlParserCtxt* ctxt) const noexcept
    {
        if (ctxt->myDoc != nullptr)
            xmlFreeDoc(ctxt->myDoc);
        ctxt->myDoc = nullptr;
        xmlFreeParserCtxt(ctxt);
    }
};
using ParserCtxtPtr = std::unique_ptr<xmlParserCtxt, ParserCtxtFree>;

void IgnoreEntityDecl(void*, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {}

// What is left with the allocator before a document stops fitting: a part of what is free is kept for the
// rest of the process.
size_t CeilingFor(const XmlLoadOptions& options)
{
    if (options.memoryLimit != 0)
        return XmlBytesInUse() + options.memoryLimit;
    const size_t available = AvailableMemory();
    return available == 0 ? 0 : XmlBytesInUse() + available - available / 8;
}

// One load: the parser, the declared subtrees it drops, the bounds it is held to.
class Load
{
public:
    Load(const std::u16string& name, const XmlByteSource& read, const XmlLoadOptions& options, XmlMessages& messages)
        : read_(read), asked_(options), messages_(messages), ceiling_(CeilingFor(options)), name_(ToUtf8(name))
    {
        options_ = XML_PARSE_NONET | XML_PARSE_NOCDATA;
        // A huge document is only read by the transform: short texts kept inside their nodes save memory.
        if (options.huge)
            options_ |= XML_PARSE_HUGE | XML_PARSE_COMPACT;
        for (const auto& element : options.skippedElements)
            skipped_.push_back(reinterpret_cast<const xmlChar*>(element.c_str()));
        for (const auto& [root, element] : options.skippedElementsByRoot)
            byRoot_.emplace_back(root, reinterpret_cast<const xmlChar*>(element.c_str()));
        for (const auto& path : options.pieces) {
            auto& steps = pieceSteps_.emplace_back();
            for (size_t start = 0; start <= path.size();) {
                const size_t slash = std::min(path.find('/', start), path.size());
                steps.push_back(path.substr(start, slash - start));
                start = slash + 1;
            }
        }
    }

    XmlDocPtr Run()
    {
        ParserCtxtPtr ctxt(xmlNewParserCtxt());
        if (!ctxt) {
            messages_.Add(std::strerror(ENOMEM));
            return nullptr;
        }
        Prepare(*ctxt->sax);
        Load* outer = current;
        current = this;
        XmlDocPtr doc(xmlCtxtReadIO(ctxt.get(), ReadPiece, nullptr, this, name_.c_str(), nullptr, options_));
        current = outer;
        const bool wellFormed = ctxt->wellFormed != 0;
        ctxt.reset();
        if (failure_)
            std::rethrow_exception(failure_);
        if (tooManyAttributes_)
            return nullptr;
        if (ceiling_.Reached()) {
            messages_.Add("The document does not fit in memory: " + std::to_string(ceiling_.Ceiling() >> 20) +
                          " MiB were available to read it");
            return nullptr;
        }
        if (!doc || !wellFormed) {
            if (messages_.Empty())
                messages_.Add("The document is not well-formed");
            return nullptr;
        }
        return doc;
    }

private:
    const XmlByteSource& read_;
    const XmlLoadOptions& asked_;
    XmlMessages& messages_;
    XmlMemoryCeiling ceiling_;
    AttributeCounter attributes_{MaxAttributesPerElement};
    std::string name_;
    int options_ = 0;
    std::vector<const xmlChar*> skipped_; // interned in the parser's dictionary, compared by address
    std::vector<std::pair<std::string, const xmlChar*>> byRoot_; // joins skipped_ when the root is named so
    bool interned_ = false;
    size_t skipDepth_ = 0;
    std::vector<std::vector<std::string>> pieceSteps_;
    std::vector<std::vector<const xmlChar*>> pieces_; // interned like skipped_; null stands for any name
    std::vector<const xmlChar*> path_;                // the open elements, while pieces are asked for
    size_t pieceDepth_ = 0;                           // the open piece's depth, 0 outside one
    bool tooManyAttributes_ = false;
    std::exception_ptr failure_;

    // The load in progress on this thread, for the handlers.
    static thread_local Load* current;

    // Entities are never declared; the subtree handlers only when something is skipped.
    void Prepare(xmlSAXHandler& sax)
    {
        sax.entityDecl = IgnoreEntityDecl;
        if (skipped_.empty() && byRoot_.empty() && pieceSteps_.empty())
            return;
        sax.startElementNs = StartElement;
        sax.endElementNs = EndElement;
        sax.characters = Characters;
        sax.ignorableWhitespace = Characters;
        sax.comment = Comment;
        sax.processingInstruction = Instruction;
        sax.reference = Reference;
    }

    // Called from the parser's C frames: nothing may escape. The attribute bound holds before the parser
    // sees the bytes. A failed read ends the parse (stopping the parser from inside its read would leave
    // libxml2 2.9 reading a freed buffer).
    static int ReadPiece(void* context, char* buffer, int capacity) noexcept
    {
        auto& load = *static_cast<Load*>(context);
        if (load.failure_ || load.tooManyAttributes_)
            return -1;
        try {
            const size_t n = load.read_(buffer, static_cast<size_t>(capacity));
            if (!load.attributes_.Scan(buffer, n)) {
                load.tooManyAttributes_ = true;
                load.messages_.Add("An element has more than " + std::to_string(MaxAttributesPerElement) +
                                   " attributes");
                return -1;
            }
            return static_cast<int>(n);
        } catch (...) {
            load.failure_ = std::current_exception();
            return -1;
        }
    }

    bool Skipping() const { return skipDepth_ > 0; }

    static void StartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                             int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                             const xmlChar** attributes) noexcept
    {
        Load& load = *current;
        if (!load.interned_) {
            // The first element is the root: the names left out in documents of its kind join the others.
            for (const auto& [root, element] : load.byRoot_)
                if (root == reinterpret_cast<const char*>(localname))
                    load.skipped_.push_back(element);
            // Names of the parser's dictionary, so that one address comparison tells a name.
            xmlDict* dict = static_cast<xmlParserCtxt*>(ctx)->dict;
            for (auto& element : load.skipped_)
                element = xmlDictLookup(dict, element, -1);
            for (const auto& steps : load.pieceSteps_) {
                auto& interned = load.pieces_.emplace_back();
                for (const auto& step : steps)
                    interned.push_back(step == "*"
                                           ? nullptr
                                           : xmlDictLookup(dict, reinterpret_cast<const xmlChar*>(step.c_str()), -1));
            }
            load.interned_ = true;
        }
        if (load.skipDepth_ > 0) {
            ++load.skipDepth_;
        } else {
            for (const xmlChar* element : load.skipped_)
                if (element == localname)
                    load.skipDepth_ = 1;
        }
        if (load.skipDepth_ != 0)
            return;
        if (!load.pieces_.empty()) {
            load.path_.push_back(localname);
            if (load.pieceDepth_ == 0 && load.AtPiece())
                load.pieceDepth_ = load.path_.size();
        }
        xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                              attributes);
    }

    // Whether the open elements are the path of a piece.
    bool AtPiece() const
    {
        for (const auto& steps : pieces_)
            if (steps.size() == path_.size() &&
                std::equal(steps.begin(), steps.end(), path_.begin(),
                           [](const xmlChar* step, const xmlChar* name) { return step == nullptr || step == name; }))
                return true;
        return false;
    }

    // A piece read whole goes to the caller; after a failure no more do, and the next read ends the parse.
    void PieceDone(xmlParserCtxt& ctxt, xmlNode& piece) noexcept
    {
        if (failure_ || ctxt.myDoc == nullptr)
            return;
        try {
            asked_.pieceDone(*ctxt.myDoc, piece);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    static void EndElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri) noexcept
    {
        Load& load = *current;
        if (load.skipDepth_ > 0) {
            --load.skipDepth_;
            return;
        }
        auto& ctxt = *static_cast<xmlParserCtxt*>(ctx);
        xmlNode* element = ctxt.node;
        xmlSAX2EndElementNs(ctx, localname, prefix, uri);
        if (load.pieces_.empty())
            return;
        const bool piece = load.pieceDepth_ == load.path_.size();
        load.path_.pop_back();
        if (piece && element != nullptr) {
            load.pieceDepth_ = 0;
            load.PieceDone(ctxt, *element);
            AfterPiece(ctxt);
        }
    }

    // Pieces freed leave the text before them as their parent's last child. The parser must not join the next
    // text to it through its buffer of the text it made last (which lay inside a piece), and blank text left
    // there is dropped, so that it does not grow with the spacing after every piece.
    static void AfterPiece(xmlParserCtxt& ctxt) noexcept
    {
        ctxt.nodemem = 0;
        ctxt.nodelen = 0;
        xmlNode* last = ctxt.node != nullptr ? ctxt.node->last : nullptr;
        if (last != nullptr && last->type == XML_TEXT_NODE && xmlIsBlankNode(last) != 0) {
            xmlUnlinkNode(last);
            xmlFreeNode(last);
        }
    }

    static void Characters(void* ctx, const xmlChar* text, int length) noexcept
    {
        if (!current->Skipping())
            xmlSAX2Characters(ctx, text, length);
    }

    static void Comment(void* ctx, const xmlChar* text) noexcept
    {
        if (!current->Skipping())
            xmlSAX2Comment(ctx, text);
    }

    static void Instruction(void* ctx, const xmlChar* target, const xmlChar* data) noexcept
    {
        if (!current->Skipping())
            xmlSAX2ProcessingInstruction(ctx, target, data);
    }

    static void Reference(void* ctx, const xmlChar* name) noexcept
    {
        if (!current->Skipping())
            xmlSAX2Reference(ctx, name);
    }
};

thread_local Load* Load::current = nullptr;

} // namespace

void InitXml()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CountXmlAllocations();
        xmlInitParser();
        RegisterSystemEncodings();
    });
}

XmlDocPtr LoadXml(const std::u16string& name, const XmlByteSource& read, const XmlLoadOptions& options,
                  XmlMessages& messages)
{
    InitXml();
    return Load(name, read, options, messages).Run();
}

XmlDocPtr LoadXml(const std::u16string& path, const XmlLoadOptions& options, XmlMessages& messages)
{
    InitXml();
    if (path.find(u'\0') != std::u16string::npos) {
        messages.Add(std::strerror(ENOENT));
        return nullptr;
    }
    // Read through a descriptor of our own: libxml2's file loader would also unescape %-sequences in the
    // name and unpack compressed files. Only a regular file is read, never from a FIFO.
    FileHandle file;
    if (const int error = OpenRegularFile(path, file, options.followLinks); error != 0) {
        messages.Add(OpenErrorText(error));
        return nullptr;
    }
    const XmlByteSource read = [&](char* buffer, size_t capacity) -> size_t {
        for (;;) {
            const ssize_t n = Sys().read(file.Get(), buffer, capacity);
            if (n >= 0)
                return static_cast<size_t>(n);
            if (errno != EINTR)
                throw Exception(std::strerror(errno));
        }
    };
    try {
        return LoadXml(path, read, options, messages);
    } catch (const Exception& error) {
        messages.Add(error.what());
        return nullptr;
    }
}

} // namespace platform
