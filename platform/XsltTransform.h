#pragma once
// XSLT 1.0 transforms of a document into text. The stylesheet may read only itself and the XML files of the
// folders it declares readable (its dictionaries): other files, writes and the network are refused. A compiled
// stylesheet is kept while its file is unchanged.

#include "platform/Exception.h"
#include "platform/XmlLoader.h"
#include "platform/XmlMessages.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A stylesheet names the subtrees it never reads in top-level elements of this namespace, which XSLT
// processors ignore: <landex:unread element="EntitySpatial"/>. The source tree is built without them;
// with root="KPT" only in documents whose root element has that local name.
inline constexpr char UnreadNamespace[] = "urn:landex:stylesheet";
// In the same namespace, <landex:readable folder="dict"/> lets document() read the .xml files inside that
// folder, relative to the stylesheet's own; a link or ".." leading out of the folder is refused.
// <landex:unread element="EntitySpatial" unless="Contours"/> leaves the subtrees out of a transform in pieces
// whose parameter Contours is "0". <landex:piece path="KPT/CadastralBlocks/CadastralBlock/Parcels/Parcel"/>
// names elements a transform in pieces hands over a batch at a time (XmlLoadOptions::pieces); its key="XPath",
// evaluated as a string on the piece, names it for a transform that wants only one piece.

// A file that cannot be loaded as XML (missing, not well-formed): which one, and every parser message.
class XmlLoadError : public Exception
{
public:
    XmlLoadError(std::u16string path, std::u16string reasons)
        : Exception(reasons, ErrorCategory::BrokenXml), path_(std::move(path)), reasons_(std::move(reasons))
    {
    }
    const std::u16string& Path() const noexcept { return path_; }
    const std::u16string& Reasons() const noexcept { return reasons_; }

private:
    std::u16string path_;
    std::u16string reasons_;
};

// Values of the stylesheet's top-level parameters, by name; each is passed as a string, never as an expression.
using XsltParameters = std::vector<std::pair<std::string, std::string>>;

// What the pieces of a transform in pieces take at most at a time, about.
inline constexpr size_t PieceBatchBytes = 2u << 20;

class CompiledStylesheet;
struct Declarations;
struct FileStamp;

// One transform in three steps, so that a caller can act between loading and transforming. Messages of
// libxml2 and libxslt raised on this thread are collected while the object lives.
class XsltTransform
{
public:
    // Reads the stylesheet's document, unless the compiled one of this file version is kept; raises XmlLoadError.
    explicit XsltTransform(const std::u16string& stylesheet);
    ~XsltTransform();
    XsltTransform(const XsltTransform&) = delete;
    XsltTransform& operator=(const XsltTransform&) = delete;

    // Local names of the elements whose subtrees the stylesheet declares it never reads.
    const std::vector<std::string>& UnreadElements() const { return unread_; }

    // Loads the source document without the unread subtrees; raises XmlLoadError.
    void LoadSource(const std::u16string& source);
    // The same from bytes read as the parser asks for them, so that a caller can parse a document while it
    // writes it; name names the document in messages. What read raises passes to the caller.
    void LoadSource(const std::u16string& name, const XmlByteSource& read);
    // Compiles the stylesheet when needed and applies it to the loaded source, which it frees; returns the
    // result text in UTF-8, whatever the stylesheet's output encoding (a declaration in it stays as written).
    // Raises Exception with libxslt's messages.
    std::string Apply(const XsltParameters& parameters = {});
    // Loads and transforms the source in bounded memory: each time the declared pieces read so far take about
    // batchBytes (0: each piece by itself), the stylesheet is applied to the tree read so far with the parameter
    // Pieces = "1" and those pieces are freed; at the end it is applied to what is left, without Pieces. Each
    // result goes to take as soon as it is made, in UTF-8. With onlyKey, a piece whose declared key differs is
    // freed as soon as it is read, never transformed (a piece declared without a key is kept). Raises as
    // LoadSource and Apply do; what take raises passes on.
    void ApplyInPieces(const std::u16string& source, const XsltParameters& parameters,
                       const std::function<void(const std::string& result)>& take, size_t batchBytes = PieceBatchBytes,
                       const std::string& onlyKey = {});

private:
    XmlLoadOptions SourceOptions() const;
    // Compiles the stylesheet unless the compiled one is kept.
    void Compiled();

    XmlMessages messages_;
    std::u16string path_;
    std::unique_ptr<FileStamp> stamp_;
    std::unique_ptr<Declarations> declared_;
    std::shared_ptr<CompiledStylesheet> style_;
    XmlDocPtr styleDoc_;
    std::vector<std::string> unread_;
    XmlDocPtr source_;
};

// The three steps at once.
std::string TransformToText(const std::u16string& source, const std::u16string& stylesheet);

} // namespace platform
