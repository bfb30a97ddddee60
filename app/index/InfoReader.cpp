/*
 * Builds a content document from the small .inf summary next to a stored .xml. The root is
 * searched for one known list element after another, and the first list holding its item decides
 * the kind; attributes and child elements of that item then fill one document with one object. A
 * file that cannot be loaded, or that has no known item, ends in an exception.
 */
#include "app/index/InfoReader.h"

#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/XmlLoader.h"

#include <cstring>

namespace landex::app::index {

namespace {

// Compares the local name only, so a namespace prefix makes no difference.
bool Named(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

const xmlNode* Child(const xmlNode* node, const char* name)
{
    for (const xmlNode* child = node->children; child; child = child->next)
        if (Named(child, name))
            return child;
    return nullptr;
}

// libxml2 returns a copy the caller must free; a missing attribute reads the same as an empty one.
std::string Attribute(const xmlNode* node, const char* name)
{
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Takes null as empty text, so the result of Child can be passed straight in.
std::string Text(const xmlNode* node)
{
    if (!node)
        return {};
    xmlChar* value = xmlNodeGetContent(node);
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

struct Family
{
    const char* list;
    const char* item;
    content::DocumentKind kind;
};

// The order matters when a file holds several lists: the first match wins.
constexpr Family Families[] = {{"KVdocs", "KV", content::DocumentKind::Extract},
                               {"KPTdocs", "KPT", content::DocumentKind::Plan},
                               {"KPdocs", "KP", content::DocumentKind::Passport},
                               {"EGRPdocs", "EGRP", content::DocumentKind::RightsExtract}};

} // namespace

content::Document ReadDocumentInfo(const std::u16string& xml)
{
    const std::u16string info = platform::ChangeFileExt(xml, u".inf");
    platform::XmlMessages messages;
    const auto doc = platform::LoadXml(info, {}, messages);
    // The nodes belong to doc, so they stay valid only while it lives; all that is kept is copied
    // into strings.
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        throw platform::Exception(platform::ToUtf8(info) + ": cannot be read");
    for (const auto& family : Families) {
        const xmlNode* list = Child(root, family.list);
        const xmlNode* item = list ? Child(list, family.item) : nullptr;
        if (!item)
            continue;
        content::Document document;
        document.path = platform::ToUtf8(xml);
        document.kind = family.kind;
        document.family = family.item;
        document.number = Attribute(item, "Name");
        document.date = Attribute(item, "Date");
        if (const xmlNode* certification = Child(item, "Certification_Doc"))
            document.organisation = Text(Child(certification, "Organization"));
        content::Object object;
        // The document's own number serves as the object's number, and the listed SubItem names
        // become its inner numbers, with empty names skipped.
        object.number = document.number;
        object.kind =
            family.kind == content::DocumentKind::Plan ? content::ObjectKind::Block : content::ObjectKind::Other;
        if (const xmlNode* subItems = Child(item, "SubItems"))
            for (const xmlNode* sub = subItems->children; sub; sub = sub->next)
                if (Named(sub, "SubItem"))
                    if (std::string number = Attribute(sub, "Name"); !number.empty())
                        object.innerNumbers.push_back(std::move(number));
        document.objects.push_back(std::move(object));
        return document;
    }
    throw platform::Exception(platform::ToUtf8(info) + ": names no document");
}

} // namespace landex::app::index
