#include "app/content/ContentReader.h"

#include "app/content/Texts.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/XsltTransform.h"

#include <libxml/xmlreader.h>

#include <charconv>
#include <map>
#include <memory>
#include <string_view>

namespace landex::app::content {

namespace {

struct ReaderFree
{
    void operator()(xmlTextReader* reader) const noexcept { xmlFreeTextReader(reader); }
};

// One attribute of the reader's current element, empty when it has none.
std::string Attribute(xmlTextReader* reader, const char* name)
{
    xmlChar* value = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr)
        return {};
    std::string text = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return text;
}

// A number as a document writes it: a decimal comma is taken for a point; anything else is no number.
std::optional<double> Number(std::string text)
{
    for (char& c : text)
        if (c == ',')
            c = '.';
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// Marks a contour's system known only by its id so far.
constexpr char UnresolvedSystem = '\x01';

const std::pair<const char*, ObjectKind> Kinds[] = {
    {"Parcel", ObjectKind::Parcel},
    {"Building", ObjectKind::Building},
    {"Construction", ObjectKind::Construction},
    {"Unfinished", ObjectKind::Unfinished},
    {"Room", ObjectKind::Room},
    {"SingleUse", ObjectKind::SingleUse},
    {"Part", ObjectKind::Part},
    {"Zone", ObjectKind::Zone},
    {"Block", ObjectKind::Block},
    {"Boundary", ObjectKind::Boundary},
};

const std::pair<const char*, DocumentKind> DocumentKinds[] = {
    {"Extract", DocumentKind::Extract},
    {"Plan", DocumentKind::Plan},
    {"Passport", DocumentKind::Passport},
    {"RightsExtract", DocumentKind::RightsExtract},
};

const std::pair<const char*, Holder::Type> HolderTypes[] = {
    {"Person", Holder::Type::Person},
    {"Organisation", Holder::Type::Organisation},
    {"PublicBody", Holder::Type::PublicBody},
};

template <typename Value, size_t N>
Value Named(const std::pair<const char*, Value> (&table)[N], const std::string& name, Value otherwise)
{
    for (const auto& [text, value] : table)
        if (name == text)
            return value;
    return otherwise;
}

Coded CodedOf(xmlTextReader* reader, const char* code = "code", const char* words = "words")
{
    return {Attribute(reader, code), Attribute(reader, words)};
}

// The first point is not repeated at the end: a ring that repeats it is closed, one that does not is a line.
void CloseRing(Ring& ring)
{
    auto& points = ring.points;
    ring.closed = points.size() > 2 && points.front().x == points.back().x && points.front().y == points.back().y;
    if (ring.closed)
        points.pop_back();
}

// The model put together from one or more outputs of the stylesheet: those of a big plan's batches of
// objects, then the last one with the document's facts and its blocks, which come first.
class ContentParser
{
public:
    // Adds the objects of one output; its document facts stand for the whole document.
    void Add(const std::string& text)
    {
        // What came before was a batch of objects.
        pieces_.insert(pieces_.end(), std::make_move_iterator(document_.objects.begin()),
                       std::make_move_iterator(document_.objects.end()));
        document_.objects.clear();
        reader_.reset(xmlReaderForMemory(text.data(), static_cast<int>(text.size()), "content.xml", "UTF-8",
                                         XML_PARSE_NONET | XML_PARSE_HUGE));
        if (!reader_)
            throw std::bad_alloc();
        seenContent_ = false;
        int status = 0;
        while ((status = xmlTextReaderRead(reader_.get())) == 1) {
            if (xmlTextReaderNodeType(reader_.get()) == XML_READER_TYPE_ELEMENT)
                Element(reinterpret_cast<const char*>(xmlTextReaderConstLocalName(reader_.get())));
            else if (xmlTextReaderNodeType(reader_.get()) == XML_READER_TYPE_END_ELEMENT &&
                     xmlStrEqual(xmlTextReaderConstLocalName(reader_.get()), reinterpret_cast<const xmlChar*>("ring")))
                FinishRing();
        }
        FinishRing();
        reader_.reset();
        if (status != 0 || !seenContent_)
            throw platform::Exception(u"The content stylesheet's output is not well-formed");
    }

    // The objects of the last output added.
    const std::vector<Object>& Added() const { return document_.objects; }

    // The document, each block with the objects that name it inside; a reason when it yields no object.
    Document Finish()
    {
        document_.objects.insert(document_.objects.end(), std::make_move_iterator(pieces_.begin()),
                                 std::make_move_iterator(pieces_.end()));
        pieces_.clear();
        for (Object& object : document_.objects)
            for (Contour& contour : object.contours)
                if (contour.coordinateSystem.starts_with(UnresolvedSystem)) {
                    const auto found = systems_.find(std::string_view(contour.coordinateSystem).substr(1));
                    contour.coordinateSystem = found != systems_.end() ? found->second : "";
                }
        std::map<std::string, Object*> blocks;
        for (Object& object : document_.objects)
            if (object.kind == ObjectKind::Block)
                blocks.emplace(object.number, &object);
        for (auto& [block, number] : inBlock_)
            if (const auto found = blocks.find(block); found != blocks.end())
                found->second->innerNumbers.push_back(std::move(number));
        if (document_.objects.empty())
            document_.reason = known_ ? std::string(platform::ToUtf8(ContentNoObjectText))
                                      : platform::ToUtf8(ContentUnknownKindText) + document_.family;
        return std::move(document_);
    }

private:
    // The object being read; an element before any object of this output starts one.
    Object& Current()
    {
        if (document_.objects.empty())
            document_.objects.emplace_back();
        return document_.objects.back();
    }

    void FinishRing()
    {
        if (ring_ != nullptr)
            CloseRing(*ring_);
        ring_ = nullptr;
    }

    void Element(const std::string& name)
    {
        xmlTextReader* r = reader_.get();
        if (name == "content") {
            seenContent_ = true;
            document_.family = Attribute(r, "family");
            document_.kind = Named(DocumentKinds, Attribute(r, "kind"), DocumentKind::Other);
            known_ = !Attribute(r, "kind").empty();
            document_.schemaVersion = Attribute(r, "version");
            document_.number = Attribute(r, "number");
            document_.date = Attribute(r, "date");
            document_.organisation = Attribute(r, "organisation");
        } else if (name == "object") {
            FinishRing();
            Object& object = document_.objects.emplace_back();
            object.number = Attribute(r, "number");
            object.kind = Named(Kinds, Attribute(r, "kind"), ObjectKind::Other);
            object.objectType = CodedOf(r, "type-code", "type");
            object.status = CodedOf(r, "status-code", "status");
            object.registrationDate = Attribute(r, "registered");
            if (std::string block = Attribute(r, "block"); !block.empty())
                inBlock_.emplace_back(std::move(block), object.number);
            holders_ = nullptr;
        } else if (name == "address") {
            Current().address = {Attribute(r, "full"), Attribute(r, "region"), Attribute(r, "district")};
        } else if (name == "area") {
            Current().area = {Number(Attribute(r, "value")), Attribute(r, "unit"), Number(Attribute(r, "inaccuracy"))};
        } else if (name == "category") {
            Current().category = CodedOf(r);
        } else if (name == "use") {
            Current().permittedUse = CodedOf(r);
        } else if (name == "value") {
            Current().cadastralValue = Number(Attribute(r, "amount"));
            Current().valueDate = Attribute(r, "date");
        } else if (name == "inner") {
            Current().innerNumbers.push_back(Attribute(r, "number"));
        } else if (name == "parent") {
            Current().parentNumbers.push_back(Attribute(r, "number"));
        } else if (name == "right") {
            Right& right = Current().rights.emplace_back();
            right = {CodedOf(r), Attribute(r, "number"), Attribute(r, "date"), {}};
            holders_ = &right.holders;
        } else if (name == "encumbrance") {
            Encumbrance& encumbrance = Current().encumbrances.emplace_back();
            encumbrance = {CodedOf(r), Attribute(r, "number"), Attribute(r, "date"), Attribute(r, "term"), {}};
            holders_ = &encumbrance.inFavourOf;
        } else if (name == "holder" && holders_ != nullptr) {
            holders_->push_back({Named(HolderTypes, Attribute(r, "type"), Holder::Type::Other), Attribute(r, "name"),
                                 Attribute(r, "share")});
        } else if (name == "contour") {
            FinishRing();
            // A system the batch could not name yet is named by the document's last output.
            std::string system = Attribute(r, "system");
            if (std::string id = Attribute(r, "system-id"); system.empty() && !id.empty())
                system = UnresolvedSystem + id;
            Current().contours.push_back({Attribute(r, "number"), std::move(system), {}});
        } else if (name == "system") {
            systems_.emplace(Attribute(r, "id"), Attribute(r, "name"));
        } else if (name == "ring" && !Current().contours.empty()) {
            FinishRing();
            ring_ = &Current().contours.back().rings.emplace_back();
            if (xmlTextReaderIsEmptyElement(r) == 1)
                FinishRing();
        } else if (name == "point" && ring_ != nullptr) {
            const auto x = Number(Attribute(r, "x"));
            const auto y = Number(Attribute(r, "y"));
            if (x && y)
                ring_->points.push_back(
                    {Attribute(r, "n"), *x, *y, Number(Attribute(r, "z")), Number(Attribute(r, "accuracy"))});
        }
    }

    std::unique_ptr<xmlTextReader, ReaderFree> reader_;
    Document document_;
    std::vector<Object> pieces_;                              // the objects of the batches before
    std::map<std::string, std::string, std::less<>> systems_; // coordinate systems' names by their ids
    bool seenContent_ = false;
    bool known_ = false;
    std::vector<std::pair<std::string, std::string>> inBlock_; // a block's number, an object's
    std::vector<Holder>* holders_ = nullptr;
    Ring* ring_ = nullptr;
};

// Ends a reading that ReadOptions::enough ended.
struct ReadingEnough
{
};

} // namespace

std::u16string ContentStylesheet(const std::u16string& programFolder)
{
    return programFolder + (programFolder.ends_with(u'/') ? u"" : u"/") + ContentStylesheetPath;
}

Document ParseContent(const std::string& normalised)
{
    ContentParser parser;
    parser.Add(normalised);
    return parser.Finish();
}

Document ReadContent(const std::u16string& storedXml, const std::u16string& stylesheet, const ReadOptions& options)
{
    platform::XsltTransform transform(stylesheet);
    ContentParser parser;
    // A big plan is read and freed a batch of objects at a time, its geometry left out when not asked for.
    try {
        transform.ApplyInPieces(
            storedXml, {{"Contours", options.contours ? "1" : "0"}},
            [&](const std::string& result) {
                parser.Add(result);
                if (options.enough && options.enough(parser.Added()))
                    throw ReadingEnough();
            },
            options.batchBytes, options.object);
    } catch (const ReadingEnough&) {
        // The objects read so far are the document asked for.
    } catch (const platform::XmlLoadError& error) {
        throw platform::Exception(ContentUnreadableText + (u"\"" + storedXml + u"\"\r\n") + error.Reasons());
    }
    Document document = parser.Finish();
    document.path = platform::ToUtf8(storedXml);
    return document;
}

} // namespace landex::app::content
