#pragma once
// Typed view of the document-info file: one class per element type over a libxml2 document.

#include <memory>
#include <string>

// libxml2's own names, declared here so that the header does not pull in libxml2's.
struct _xmlDoc;  // NOLINT(bugprone-reserved-identifier)
struct _xmlNode; // NOLINT(bugprone-reserved-identifier)

// Owns a loaded document and the nodes that binding operations detached from it, so every binding object
// stays valid for as long as it is held, also after its element was deleted from the tree.
class TXMLDocument;

class TXMLLandex;
class TXMLLandex_KVdocs;
class TXMLLandex_KPTdocs;
class TXMLLandex_KPdocs;
class TXMLLandex_EGRPdocs;
class TXMLTXmlItem;
class TXMLTXmlItem_SubItems;
class TXMLTXmlItem_SubItems_SubItem;
class TXMLTXmlItem_Certification_Doc;

using IXMLLandex = std::shared_ptr<TXMLLandex>;
using IXMLLandex_KVdocs = std::shared_ptr<TXMLLandex_KVdocs>;
using IXMLLandex_KPTdocs = std::shared_ptr<TXMLLandex_KPTdocs>;
using IXMLLandex_KPdocs = std::shared_ptr<TXMLLandex_KPdocs>;
using IXMLLandex_EGRPdocs = std::shared_ptr<TXMLLandex_EGRPdocs>;
using IXMLTXmlItem = std::shared_ptr<TXMLTXmlItem>;
using IXMLTXmlItem_SubItems = std::shared_ptr<TXMLTXmlItem_SubItems>;
using IXMLTXmlItem_SubItems_SubItem = std::shared_ptr<TXMLTXmlItem_SubItems_SubItem>;
using IXMLTXmlItem_Certification_Doc = std::shared_ptr<TXMLTXmlItem_Certification_Doc>;

// One bound element. Reads of absent attributes and children create them empty in the loaded document.
class TXMLNode
{
public:
    TXMLNode(std::shared_ptr<TXMLDocument> Document, _xmlNode* Node);
    virtual ~TXMLNode() = default;

    _xmlNode* Node() const { return FNode; }

protected:
    std::u16string AttributeText(const char* Name) const;
    void SetAttributeText(const char* Name, const std::u16string& Value) const;
    // The text of the first child element Name.
    std::u16string ChildText(const char* Name) const;
    void SetChildText(const char* Name, const std::u16string& Value) const;
    // The first child element Name, created when absent.
    _xmlNode* ChildElement(const char* Name) const;

    const std::shared_ptr<TXMLDocument>& Document() const { return FDocument; }

private:
    std::shared_ptr<TXMLDocument> FDocument;
    _xmlNode* FNode;
};

// An element whose children with one tag form an indexed list (from 0, in document order).
class TXMLNodeCollection : public TXMLNode
{
public:
    TXMLNodeCollection(std::shared_ptr<TXMLDocument> Document, _xmlNode* Node, const char* ItemTag);

    int Count() const;
    void Clear();
    // Raises platform::Exception for an index outside 0..Count-1.
    void Delete(int Index);

protected:
    // Raises platform::Exception for an index outside 0..Count-1.
    _xmlNode* ItemNode(int Index) const;
    // A new empty item after the last one.
    _xmlNode* AddNode();
    // A new empty item at Index (0..Count); raises platform::Exception otherwise.
    _xmlNode* InsertNode(int Index);
    // The index the node had, -1 when it is not an item of this collection.
    int RemoveNode(const _xmlNode* Item);

private:
    const char* FItemTag;
};

// The entry collections (KVdocs, KPTdocs, KPdocs, EGRPdocs) and SubItems differ only in tag and item type.
template <class TItem> class TXMLItemCollection : public TXMLNodeCollection
{
public:
    using TXMLNodeCollection::TXMLNodeCollection;

    std::shared_ptr<TItem> Get_Item(int Index) const { return Bind(ItemNode(Index)); }
    std::shared_ptr<TItem> Add() { return Bind(AddNode()); }
    std::shared_ptr<TItem> Insert(int Index) { return Bind(InsertNode(Index)); }
    int Remove(const std::shared_ptr<TItem>& Item) { return Item ? RemoveNode(Item->Node()) : -1; }

private:
    std::shared_ptr<TItem> Bind(_xmlNode* Node) const { return std::make_shared<TItem>(Document(), Node); }
};

class TXMLTXmlItem_Certification_Doc : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;

    std::u16string Get_Organization() const { return ChildText("Organization"); }
    std::u16string Get_Date() const { return ChildText("Date"); }
    std::u16string Get_Number() const { return ChildText("Number"); }
    std::u16string Get_Appointment() const { return ChildText("Appointment"); }
    std::u16string Get_FIO() const { return ChildText("FIO"); }
    void Set_Organization(const std::u16string& Value) { SetChildText("Organization", Value); }
    void Set_Date(const std::u16string& Value) { SetChildText("Date", Value); }
    void Set_Number(const std::u16string& Value) { SetChildText("Number", Value); }
    void Set_Appointment(const std::u16string& Value) { SetChildText("Appointment", Value); }
    void Set_FIO(const std::u16string& Value) { SetChildText("FIO", Value); }
};

class TXMLTXmlItem_SubItems_SubItem : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;

    std::u16string Get_Name() const { return AttributeText("Name"); }
    std::u16string Get_Code() const { return AttributeText("Code"); }
    void Set_Name(const std::u16string& Value) { SetAttributeText("Name", Value); }
    void Set_Code(const std::u16string& Value) { SetAttributeText("Code", Value); }
};

class TXMLTXmlItem_SubItems : public TXMLItemCollection<TXMLTXmlItem_SubItems_SubItem>
{
public:
    TXMLTXmlItem_SubItems(std::shared_ptr<TXMLDocument> Document, _xmlNode* Node)
        : TXMLItemCollection(std::move(Document), Node, "SubItem")
    {
    }
};

// A document-info entry: KV, KPT, KP and EGRP share this type.
class TXMLTXmlItem : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;

    std::u16string Get_CodeType() const { return AttributeText("CodeType"); }
    std::u16string Get_Version() const { return AttributeText("Version"); }
    std::u16string Get_Name() const { return AttributeText("Name"); }
    std::u16string Get_Date() const { return AttributeText("Date"); }
    IXMLTXmlItem_SubItems Get_SubItems() const;
    IXMLTXmlItem_Certification_Doc Get_Certification_Doc() const;
    void Set_CodeType(const std::u16string& Value) { SetAttributeText("CodeType", Value); }
    void Set_Version(const std::u16string& Value) { SetAttributeText("Version", Value); }
    void Set_Name(const std::u16string& Value) { SetAttributeText("Name", Value); }
    void Set_Date(const std::u16string& Value) { SetAttributeText("Date", Value); }
};

class TXMLLandex_KVdocs : public TXMLItemCollection<TXMLTXmlItem>
{
public:
    TXMLLandex_KVdocs(std::shared_ptr<TXMLDocument> Document, _xmlNode* Node)
        : TXMLItemCollection(std::move(Document), Node, "KV")
    {
    }
};

class TXMLLandex_KPTdocs : public TXMLItemCollection<TXMLTXmlItem>
{
public:
    TXMLLandex_KPTdocs(std::shared_ptr<TXMLDocument> Document, _xmlNode* Node)
        : TXMLItemCollection(std::move(Document), Node, "KPT")
    {
    }
};

class TXMLLandex_KPdocs : public TXMLItemCollection<TXMLTXmlItem>
{
public:
    TXMLLandex_KPdocs(std::shared_ptr<TXMLDocument> Document, _xmlNode* Node)
        : TXMLItemCollection(std::move(Document), Node, "KP")
    {
    }
};

class TXMLLandex_EGRPdocs : public TXMLItemCollection<TXMLTXmlItem>
{
public:
    TXMLLandex_EGRPdocs(std::shared_ptr<TXMLDocument> Document, _xmlNode* Node)
        : TXMLItemCollection(std::move(Document), Node, "EGRP")
    {
    }
};

class TXMLLandex : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;

    std::u16string Get_Version() const { return AttributeText("Version"); }
    void Set_Version(const std::u16string& Value) { SetAttributeText("Version", Value); }
    IXMLLandex_KVdocs Get_KVdocs() const;
    IXMLLandex_KPTdocs Get_KPTdocs() const;
    IXMLLandex_KPdocs Get_KPdocs() const;
    IXMLLandex_EGRPdocs Get_EGRPdocs() const;
};

// Loads a document-info file without validation; every call reads the file anew. Raises platform::Exception
// when the file is missing or unreadable, not well-formed (with the parser's messages), or its root is not
// Landex.
IXMLLandex LoadLandex(const std::u16string& FileName);

// The entry the engine reads a document by: the first of KVdocs, else of KPTdocs, else of KPdocs
// (EGRPdocs is never used); null when none has one.
IXMLTXmlItem DocumentEntry(const IXMLLandex& root);
