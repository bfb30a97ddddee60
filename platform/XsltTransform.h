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

private:
    XmlLoadOptions SourceOptions() const;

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
