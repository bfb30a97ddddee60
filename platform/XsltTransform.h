#pragma once
// XSLT 1.0 transforms of a document into text. The stylesheet may read only itself: other files, writes and
// the network are refused. A compiled stylesheet is kept while its file is unchanged.

#include "platform/Exception.h"
#include "platform/XmlLoader.h"
#include "platform/XmlMessages.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A file that cannot be loaded as XML (missing, not well-formed): which one, and every parser message.
class XmlLoadError : public Exception
{
public:
    XmlLoadError(std::u16string path, std::u16string reasons)
        : Exception(reasons), path_(std::move(path)), reasons_(std::move(reasons))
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

    // Loads the source document; raises XmlLoadError.
    void LoadSource(const std::u16string& source);
    // Compiles the stylesheet when needed and applies it to the loaded source, which it frees; returns the
    // result text in UTF-8, whatever the stylesheet's output encoding (a declaration in it stays as written).
    // Raises Exception with libxslt's messages.
    std::string Apply(const XsltParameters& parameters = {});

private:
    XmlMessages messages_;
    std::u16string path_;
    std::unique_ptr<FileStamp> stamp_;
    std::shared_ptr<CompiledStylesheet> style_;
    XmlDocPtr styleDoc_;
    XmlDocPtr source_;
};

// The three steps at once.
std::string TransformToText(const std::u16string& source, const std::u16string& stylesheet);

} // namespace platform
