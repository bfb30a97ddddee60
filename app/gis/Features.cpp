/*
 * Flattens a read document into GIS features with attribute values held by position. FeaturesOf
 * passes each object to AddObject, which builds its shape, computes one row of values and emits up
 * to two object features, lines and polygons, followed by a feature for each point. An object
 * without contours, or a document without objects, leaves an entry in skipped instead. The enums,
 * the field lists and the filled rows share one order, so a field has to be added to all three
 * together.
 */
#include "app/gis/Features.h"

#include "app/gis/GisTexts.h"
#include "platform/Text.h"

#include <cmath>

namespace landex::app::gis {

namespace {

using content::Document;
using content::Object;
using content::ObjectKind;

// Each enumerator is the position of its field in ObjectFieldList and of its value in a row, so
// inserting one means inserting the other at the same place. FCount stays last because it gives
// the row its size.
enum ObjectField : size_t
{
    FNumber,
    FKind,
    FObjectType,
    FStatus,
    FAddress,
    FCategory,
    FPermittedUse,
    FAreaStated,
    FAreaUnit,
    FAreaComputed,
    FAreaDifference,
    FValue,
    FValueDate,
    FRightType,
    FHolders,
    FEncumbrances,
    FRegistrationDate,
    FDocumentKind,
    FDocumentNumber,
    FDocumentDate,
    FSchemaVersion,
    FSystem,
    FPath,
    FNote,
    FCount
};

// The second name must keep within ten characters for the formats that need it; value_date and
// right_type already use all ten.
const std::vector<FieldDefinition> ObjectFieldList = {
    {"cad_number", "cad_num", FieldType::Text},
    {"kind", "kind", FieldType::Text},
    {"object_type", "obj_type", FieldType::Text},
    {"status", "status", FieldType::Text},
    {"address", "address", FieldType::Text},
    {"category", "category", FieldType::Text},
    {"permitted_use", "perm_use", FieldType::Text},
    {"area_stated", "area", FieldType::Real},
    {"area_unit", "area_unit", FieldType::Text},
    {"area_computed", "area_calc", FieldType::Real},
    {"area_difference", "area_diff", FieldType::Real},
    {"cad_value", "cad_value", FieldType::Real},
    {"value_date", "value_date", FieldType::Date},
    {"right_type", "right_type", FieldType::Text},
    {"holders", "holders", FieldType::Text},
    {"encumbrances", "encumbr", FieldType::Text},
    {"registration_date", "reg_date", FieldType::Date},
    {"doc_kind", "doc_kind", FieldType::Text},
    {"doc_number", "doc_num", FieldType::Text},
    {"doc_date", "doc_date", FieldType::Date},
    {"schema_version", "schema", FieldType::Text},
    {"crs_name", "crs_name", FieldType::Text},
    {"stored_path", "path", FieldType::Text},
    {"geometry_note", "geom_note", FieldType::Text},
};

// Positions in PointFieldList, under the same rule as ObjectField: the two orders must agree, and
// PCount stays last to size the row.
enum PointField : size_t
{
    PNumber,
    PX,
    PY,
    PZ,
    PAccuracy,
    PObject,
    PKind,
    PContour,
    PRing,
    PSystem,
    PPath,
    PCount
};

const std::vector<FieldDefinition> PointFieldList = {
    {"point_number", "point_num", FieldType::Text},
    {"x", "x", FieldType::Real},
    {"y", "y", FieldType::Real},
    {"z", "z", FieldType::Real},
    {"accuracy", "accuracy", FieldType::Real},
    {"cad_number", "cad_num", FieldType::Text},
    {"kind", "kind", FieldType::Text},
    {"contour", "contour", FieldType::Text},
    {"ring", "ring", FieldType::Integer},
    {"crs_name", "crs_name", FieldType::Text},
    {"stored_path", "path", FieldType::Text},
};

// There is no default label, so a compiler that checks switches can point out a newly added kind;
// Other and a value outside the enumeration reach the last return.
const char* KindWords(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Parcel:
        return "земельный участок";
    case ObjectKind::Building:
        return "здание";
    case ObjectKind::Construction:
        return "сооружение";
    case ObjectKind::Unfinished:
        return "объект незавершённого строительства";
    case ObjectKind::Room:
        return "помещение";
    case ObjectKind::SingleUse:
        return "единое землепользование";
    case ObjectKind::Part:
        return "часть";
    case ObjectKind::Zone:
        return "зона";
    case ObjectKind::Block:
        return "кадастровый квартал";
    case ObjectKind::Boundary:
        return "граница";
    case ObjectKind::Other:
        break;
    }
    return "иной объект";
}

const char* DocumentKindWords(content::DocumentKind kind)
{
    switch (kind) {
    case content::DocumentKind::Extract:
        return "выписка";
    case content::DocumentKind::Plan:
        return "кадастровый план территории";
    case content::DocumentKind::Passport:
        return "кадастровый паспорт";
    case content::DocumentKind::RightsExtract:
        return "выписка о правах";
    case content::DocumentKind::Other:
        break;
    }
    return "иной документ";
}

// An empty string makes a value whose Empty() is true, so callers pass missing text without
// testing it.
Value Text(std::string text)
{
    return {std::move(text), std::nullopt};
}

// A missing number stays missing, while a zero is kept as a number and is not Empty().
Value Number(std::optional<double> number)
{
    return {{}, number};
}

// Words when the dictionary knows the code, else the code.
std::string Words(const content::Coded& coded)
{
    return coded.words.empty() ? coded.code : coded.words;
}

// Empty items add no separator: joining «a», an empty string and «b» gives «a; b».
void Join(std::string& list, const std::string& item)
{
    if (item.empty())
        return;
    if (!list.empty())
        list += "; ";
    list += item;
}

// With noPersons only the name of a person is replaced; the share is still appended, and holders
// of other types keep their names.
std::string HolderText(const content::Holder& holder, const FeatureOptions& options)
{
    std::string text =
        options.noPersons && holder.type == content::Holder::Type::Person ? platform::ToUtf8(PersonText) : holder.name;
    if (!holder.share.empty())
        text += " — " + holder.share;
    return text;
}

// Each optional part brings its own separator and is added only when filled, so a missing date or
// term leaves no gap. The holders go through HolderText, which applies noPersons here just as for
// rights.
std::string EncumbranceText(const content::Encumbrance& encumbrance, const FeatureOptions& options)
{
    std::string text = Words(encumbrance.type);
    if (!encumbrance.registrationNumber.empty())
        text += " № " + encumbrance.registrationNumber;
    if (!encumbrance.registrationDate.empty())
        text += " от " + encumbrance.registrationDate;
    if (!encumbrance.term.empty())
        text += ", срок: " + encumbrance.term;
    std::string favour;
    for (const auto& holder : encumbrance.inFavourOf)
        Join(favour, HolderText(holder, options));
    if (!favour.empty())
        text += ", в пользу: " + favour;
    return text;
}

// The first contour that names a system speaks for the whole object, even when later ones name
// another; AddPoints uses each contour's own name instead.
std::string SystemOf(const Object& object)
{
    for (const auto& contour : object.contours)
        if (!contour.coordinateSystem.empty())
            return contour.coordinateSystem;
    return {};
}

// Square metres, the unit area_computed is in: a stated area in another unit is not compared.
bool InSquareMetres(const content::Area& area)
{
    return area.unit.empty() || area.unit == "кв. м" || area.unit == "кв.м" || area.unit == "м2";
}

// Builds the full row at once; a position that is not assigned stays Empty(). The shape must still
// hold its polygons and note, because the computed area and the note are taken from it.
std::vector<Value> ObjectValues(const Document& document, const Object& object, const Shape& shape,
                                const FeatureOptions& options)
{
    std::vector<Value> values(FCount);
    values[FNumber] = Text(object.number);
    values[FKind] = Text(KindWords(object.kind));
    values[FObjectType] = Text(Words(object.objectType));
    values[FStatus] = Text(Words(object.status));
    values[FAddress] = Text(object.address.full);
    values[FCategory] = Text(Words(object.category));
    values[FPermittedUse] = Text(Words(object.permittedUse));
    values[FAreaStated] = Number(object.area.value);
    values[FAreaUnit] = Text(object.area.unit);
    // An object of lines alone has no area, and leaving the field empty keeps that apart from an
    // area of zero.
    if (!shape.polygons.empty()) {
        const double computed = std::round(ShapeArea(shape) * 100) / 100;
        values[FAreaComputed] = Number(computed);
        // Positive when the document states more than the contours enclose: 1200 stated against
        // 1234.567 computed gives 1234.57 and a difference of -34.57. The second rounding removes
        // the binary remainder of the subtraction.
        if (object.area.value && InSquareMetres(object.area))
            values[FAreaDifference] = Number(std::round((*object.area.value - computed) * 100) / 100);
    }
    values[FValue] = Number(object.cadastralValue);
    values[FValueDate] = Text(object.valueDate);
    std::string rightTypes, holders, encumbrances;
    // Holders of all rights go into one list, so the row does not show which right a holder
    // belongs to.
    for (const auto& right : object.rights) {
        Join(rightTypes, Words(right.type));
        for (const auto& holder : right.holders)
            Join(holders, HolderText(holder, options));
    }
    for (const auto& encumbrance : object.encumbrances)
        Join(encumbrances, EncumbranceText(encumbrance, options));
    values[FRightType] = Text(rightTypes);
    values[FHolders] = Text(holders);
    values[FEncumbrances] = Text(encumbrances);
    values[FRegistrationDate] = Text(object.registrationDate);
    values[FDocumentKind] = Text(DocumentKindWords(document.kind));
    values[FDocumentNumber] = Text(document.number);
    values[FDocumentDate] = Text(document.date);
    values[FSchemaVersion] = Text(document.schemaVersion);
    values[FSystem] = Text(SystemOf(object));
    values[FPath] = Text(document.path);
    values[FNote] = Text(shape.note);
    return values;
}

// OwnPoints stops before a repeated closing point, so that corner is not emitted twice.
void AddPoints(DocumentFeatures& out, const Document& document, const Object& object)
{
    for (const auto& contour : object.contours)
        for (size_t r = 0; r < contour.rings.size(); ++r)
            for (size_t i = 0; i < OwnPoints(contour.rings[r]); ++i) {
                const content::Point& point = contour.rings[r].points[i];
                Feature feature;
                feature.document = document.path;
                feature.object = object.number;
                feature.layer = "points";
                feature.system = contour.coordinateSystem;
                feature.kind = GeometryKind::Point;
                // The geometry takes swapped axes while the x and y attributes below keep the
                // document's order: a point with X 100 and Y 200 lies at map x 200, y 100.
                feature.point = ToMap(point);
                feature.shape.hasZ = point.z.has_value();
                feature.values.resize(PCount);
                feature.values[PNumber] = Text(point.number);
                feature.values[PX] = Number(point.x);
                feature.values[PY] = Number(point.y);
                feature.values[PZ] = Number(point.z);
                feature.values[PAccuracy] = Number(point.accuracy);
                feature.values[PObject] = Text(object.number);
                feature.values[PKind] = Text(KindWords(object.kind));
                feature.values[PContour] = Text(contour.number);
                // Rings are numbered from one within the contour, as the geometry notes number
                // them.
                feature.values[PRing] = Number(static_cast<double>(r + 1));
                feature.values[PSystem] = Text(contour.coordinateSystem);
                feature.values[PPath] = Text(document.path);
                out.features.push_back(std::move(feature));
            }
}

void AddObject(DocumentFeatures& out, const Document& document, const Object& object, const FeatureOptions& options)
{
    if (object.contours.empty()) {
        out.skipped.push_back({document.path, object.number, {}, platform::ToUtf8(NoGeometryText)});
        return;
    }
    Shape shape = ShapeOf(object.contours);
    const std::string layer = LayerOf(object.kind);
    // The row is computed before any part of the shape is moved out below. Both features get a
    // copy of it, so an object with lines and polygons carries the same computed area twice.
    const auto values = ObjectValues(document, object, shape, options);
    if (!shape.lines.empty()) {
        Feature lines{document.path, object.number, layer + "_lines", SystemOf(object), GeometryKind::Lines, {}, {},
                      values};
        lines.shape.lines = std::move(shape.lines);
        lines.shape.hasZ = shape.hasZ;
        lines.shape.note = shape.note;
        out.features.push_back(std::move(lines));
        // A moved-from vector has no promised contents; clearing it keeps lines out of the polygon
        // feature, which takes the rest of the shape.
        shape.lines.clear();
    }
    if (!shape.polygons.empty())
        out.features.push_back({document.path,
                                object.number,
                                layer,
                                SystemOf(object),
                                GeometryKind::Polygons,
                                std::move(shape),
                                {},
                                values});
    AddPoints(out, document, object);
}

} // namespace

const std::vector<FieldDefinition>& ObjectFields()
{
    return ObjectFieldList;
}

const std::vector<FieldDefinition>& PointFields()
{
    return PointFieldList;
}

size_t GeometryNoteField()
{
    return FNote;
}

std::string LayerOf(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Parcel:
    case ObjectKind::SingleUse:
        return "parcels";
    case ObjectKind::Building:
        return "buildings";
    case ObjectKind::Construction:
        return "constructions";
    case ObjectKind::Unfinished:
        return "unfinished";
    case ObjectKind::Room:
        return "rooms";
    case ObjectKind::Part:
        return "parts";
    case ObjectKind::Zone:
        return "zones";
    case ObjectKind::Block:
        return "blocks";
    case ObjectKind::Boundary:
        return "boundaries";
    case ObjectKind::Other:
        break;
    }
    // An object of a kind the reader does not know is most likely a boundary of a schema not yet taught.
    return "boundaries";
}

DocumentFeatures FeaturesOf(const Document& document, const FeatureOptions& options)
{
    DocumentFeatures out;
    // The document's own reason is preferred; NoObjectText is used when it gives none. The loop
    // below then has nothing to do.
    if (document.objects.empty())
        out.skipped.push_back(
            {document.path, {}, {}, document.reason.empty() ? platform::ToUtf8(NoObjectText) : document.reason});
    for (const auto& object : document.objects)
        AddObject(out, document, object, options);
    return out;
}

// Unlike the overload above it does not look at document.objects, so no entry for an empty
// document arises here.
DocumentFeatures FeaturesOf(const Document& document, const Object& object, const FeatureOptions& options)
{
    DocumentFeatures out;
    AddObject(out, document, object, options);
    return out;
}

} // namespace landex::app::gis
