/*
 * Binds typed objects to the elements of a libxml2 tree. LoadLandex parses a file, checks its root
 * and wraps the tree in a shared TXMLDocument; every object reached from that root holds the
 * shared pointer plus a raw node. Objects cache no values, so each getter searches the tree again,
 * and a getter that misses an element or attribute adds it, so even reading can change the tree in
 * memory. Nothing here writes the tree back to the file.
 */
#include "engine/XmlClasses.h"

#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/XmlLoader.h"

#include <libxml/tree.h>

#include <vector>

class TXMLDocument
{
public:
    explicit TXMLDocument(platform::XmlDocPtr Doc) : FDoc(std::move(Doc)) {}
    // Runs before FDoc is destroyed, so the detached nodes, which freeing the tree would no longer
    // reach, are freed while the document they refer to still exists.
    ~TXMLDocument()
    {
        for (auto* node : FDetached)
            xmlFreeNode(node);
    }
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    xmlDoc* Doc() const { return FDoc.get(); }
    // Unlinks the node and keeps it until the document goes, since binding objects may still point into it.
    void Detach(xmlNode* Node)
    {
        // Room is made first so that push_back cannot throw after the unlink, which would leave
        // the node with no owner.
        FDetached.reserve(FDetached.size() + 1);
        xmlUnlinkNode(Node);
        FDetached.push_back(Node);
    }

private:
    platform::XmlDocPtr FDoc;
    std::vector<xmlNode*> FDetached;
};

namespace {

const xmlChar* XmlName(const char* name)
{
    return reinterpret_cast<const xmlChar*>(name);
}

bool IsElement(const xmlNode* node, const char* name)
{
    // Only names without a namespace match: a root that declares a default xmlns is refused by
    // LoadLandex even when it is called Landex.
    return node->type == XML_ELEMENT_NODE && node->ns == nullptr && xmlStrEqual(node->name, XmlName(name));
}

std::u16string ContentOf(const xmlNode* node)
{
    // Returns an allocated copy that must go back through xmlFree; for an element it joins the
    // text of all its descendants.
    xmlChar* content = xmlNodeGetContent(node);
    if (content == nullptr)
        return {};
    std::u16string text = platform::FromUtf8(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

std::string XmlText(const std::u16string& value)
{
    return platform::ToUtf8(value);
}

xmlAttr* FindAttribute(xmlNode* node, const char* name)
{
    for (xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next)
        if (attr->ns == nullptr && xmlStrEqual(attr->name, XmlName(name)))
            return attr;
    return nullptr;
}

xmlNode* NewElement(xmlDoc* doc, const char* name)
{
    xmlNode* node = xmlNewDocNode(doc, nullptr, XmlName(name), nullptr);
    if (node == nullptr)
        throw std::bad_alloc();
    return node;
}

[[noreturn]] void RaiseIndexError(int index)
{
    throw platform::Exception("List index out of bounds (" + std::to_string(index) + ")");
}

} // namespace

TXMLNode::TXMLNode(std::shared_ptr<TXMLDocument> Document, _xmlNode* Node) : FDocument(std::move(Document)), FNode(Node)
{
}

std::u16string TXMLNode::AttributeText(const char* Name) const
{
    // An attribute can be passed as a node because both structs begin with the same fields, and
    // libxml2 tells them apart by type.
    if (xmlAttr* attr = FindAttribute(FNode, Name))
        return ContentOf(reinterpret_cast<xmlNode*>(attr));
    SetAttributeText(Name, {});
    return {};
}

void TXMLNode::SetAttributeText(const char* Name, const std::u16string& Value) const
{
    if (xmlSetNsProp(FNode, nullptr, XmlName(Name), XmlName(XmlText(Value).c_str())) == nullptr)
        throw std::bad_alloc();
}

std::u16string TXMLNode::ChildText(const char* Name) const
{
    return ContentOf(ChildElement(Name));
}

void TXMLNode::SetChildText(const char* Name, const std::u16string& Value) const
{
    xmlNode* child = ChildElement(Name);
    // Added as plain text: xmlNodeSetContent would read entity references in the value.
    xmlNodeSetContent(child, nullptr);
    const std::string text = XmlText(Value);
    // The length counts UTF-8 bytes, not characters. An empty value adds nothing and leaves the
    // child empty.
    xmlNodeAddContentLen(child, XmlName(text.c_str()), static_cast<int>(text.size()));
}

_xmlNode* TXMLNode::ChildElement(const char* Name) const
{
    for (xmlNode* child = FNode->children; child != nullptr; child = child->next)
        if (IsElement(child, Name))
            return child;
    return xmlAddChild(FNode, NewElement(FDocument->Doc(), Name));
}

TXMLNodeCollection::TXMLNodeCollection(std::shared_ptr<TXMLDocument> Document, _xmlNode* Node, const char* ItemTag)
    : TXMLNode(std::move(Document), Node), FItemTag(ItemTag)
{
}

int TXMLNodeCollection::Count() const
{
    int count = 0;
    for (xmlNode* child = Node()->children; child != nullptr; child = child->next)
        if (IsElement(child, FItemTag))
            ++count;
    return count;
}

_xmlNode* TXMLNodeCollection::ItemNode(int Index) const
{
    int position = 0;
    // A negative index skips the search and goes straight to the error.
    if (Index >= 0)
        for (xmlNode* child = Node()->children; child != nullptr; child = child->next)
            if (IsElement(child, FItemTag) && position++ == Index)
                return child;
    RaiseIndexError(Index);
}

_xmlNode* TXMLNodeCollection::AddNode()
{
    xmlNode* last = nullptr;
    for (xmlNode* child = Node()->children; child != nullptr; child = child->next)
        if (IsElement(child, FItemTag))
            last = child;
    xmlNode* item = NewElement(Document()->Doc(), FItemTag);
    // Follows the last item rather than the last child, so other elements behind the items stay
    // behind them.
    return last != nullptr ? xmlAddNextSibling(last, item) : xmlAddChild(Node(), item);
}

_xmlNode* TXMLNodeCollection::InsertNode(int Index)
{
    // No item stands at Count, so there is nothing to insert before. With three items, index 3
    // appends while 4 and -1 raise.
    if (Index == Count())
        return AddNode();
    // Looked up before the new element is made, so a bad index raises with nothing allocated.
    xmlNode* before = ItemNode(Index);
    return xmlAddPrevSibling(before, NewElement(Document()->Doc(), FItemTag));
}

void TXMLNodeCollection::Clear()
{
    // Goes backwards because each deletion shifts the later items down. Counting up over three
    // items, index 2 would already be out of range when its turn came.
    for (int i = Count() - 1; i >= 0; --i)
        Delete(i);
}

void TXMLNodeCollection::Delete(int Index)
{
    Document()->Detach(ItemNode(Index));
}

int TXMLNodeCollection::RemoveNode(const _xmlNode* Item)
{
    int index = 0;
    for (xmlNode* child = Node()->children; child != nullptr; child = child->next) {
        if (!IsElement(child, FItemTag))
            continue;
        // Compares node identity, not content, so an item that was already deleted or belongs to
        // another collection gives -1.
        if (child == Item) {
            Document()->Detach(child);
            return index;
        }
        ++index;
    }
    return -1;
}

IXMLTXmlItem_SubItems TXMLTXmlItem::Get_SubItems() const
{
    // Each call makes a new object, but over the same element, so changes made through one show in
    // the others.
    return std::make_shared<TXMLTXmlItem_SubItems>(Document(), ChildElement("SubItems"));
}

IXMLTXmlItem_Certification_Doc TXMLTXmlItem::Get_Certification_Doc() const
{
    return std::make_shared<TXMLTXmlItem_Certification_Doc>(Document(), ChildElement("Certification_Doc"));
}

IXMLLandex_KVdocs TXMLLandex::Get_KVdocs() const
{
    return std::make_shared<TXMLLandex_KVdocs>(Document(), ChildElement("KVdocs"));
}

IXMLLandex_KPTdocs TXMLLandex::Get_KPTdocs() const
{
    return std::make_shared<TXMLLandex_KPTdocs>(Document(), ChildElement("KPTdocs"));
}

IXMLLandex_KPdocs TXMLLandex::Get_KPdocs() const
{
    return std::make_shared<TXMLLandex_KPdocs>(Document(), ChildElement("KPdocs"));
}

IXMLLandex_EGRPdocs TXMLLandex::Get_EGRPdocs() const
{
    return std::make_shared<TXMLLandex_EGRPdocs>(Document(), ChildElement("EGRPdocs"));
}

IXMLLandex LoadLandex(const std::u16string& FileName)
{
    platform::XmlMessages errors;
    platform::XmlDocPtr doc = platform::LoadXml(FileName, {}, errors);
    const std::u16string quoted = u"\"" + FileName + u"\"";
    if (!doc)
        throw platform::Exception(quoted + u"\r\n" + errors.Text());
    // The pointer stays valid after doc is moved below, since only ownership of the tree changes
    // hands.
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (root == nullptr || !IsElement(root, "Landex"))
        throw platform::Exception(u"The document element of " + quoted + u" is not Landex");
    auto document = std::make_shared<TXMLDocument>(std::move(doc));
    return std::make_shared<TXMLLandex>(std::move(document), root);
}

IXMLTXmlItem DocumentEntry(const IXMLLandex& root)
{
    // Asking for a container creates it when absent, so a search that ends in null leaves empty
    // KVdocs, KPTdocs and KPdocs elements in the tree.
    if (const auto docs = root->Get_KVdocs(); docs->Count() > 0)
        return docs->Get_Item(0);
    if (const auto docs = root->Get_KPTdocs(); docs->Count() > 0)
        return docs->Get_Item(0);
    if (const auto docs = root->Get_KPdocs(); docs->Count() > 0)
        return docs->Get_Item(0);
    return nullptr;
}
