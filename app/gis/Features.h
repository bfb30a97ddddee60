#pragma once
// A read document as the features of the GIS layers: one feature per object and kind of geometry, one per
// point of its contours, each with its attributes; what gives no feature is listed with the reason.

#include "app/content/Content.h"
#include "app/gis/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace landex::app::gis {

enum class FieldType
{
    Text,
    Real,
    Integer,
    Date, // yyyy-mm-dd
};

struct FieldDefinition
{
    const char* name;
    // The name where a format allows ten characters (Shapefile, MapInfo).
    const char* shortName;
    FieldType type;
};

// The fields of the object layers and of the points layer, in the order they are written.
const std::vector<FieldDefinition>& ObjectFields();
const std::vector<FieldDefinition>& PointFields();
// The place of the note on a geometry among ObjectFields().
size_t GeometryNoteField();

// A field's value: text for Text and Date fields, number for the others; empty when the document has none.
struct Value
{
    std::string text;
    std::optional<double> number;
    bool Empty() const { return text.empty() && !number; }
};

enum class GeometryKind
{
    Polygons,
    Lines,
    Point,
};

struct Feature
{
    std::string document; // the stored path
    std::string object;   // the object's number
    std::string layer;    // parcels, buildings_lines, points, …
    std::string system;   // the coordinate system's name as the document writes it; empty when it names none
    GeometryKind kind = GeometryKind::Polygons;
    Shape shape;               // polygons or lines
    MapPoint point;            // the points layer
    std::vector<Value> values; // by the fields of its layer
};

struct Skipped
{
    std::string document;
    std::string object;
    std::string contour;
    std::string reason;
};

struct DocumentFeatures
{
    std::vector<Feature> features;
    std::vector<Skipped> skipped;
};

struct FeatureOptions
{
    bool noPersons = false; // holders who are persons written as PersonText
};

// The layer an object of the kind goes to (its lines to the same name with "_lines").
std::string LayerOf(content::ObjectKind kind);
DocumentFeatures FeaturesOf(const content::Document& document, const FeatureOptions& options = {});
// The features of one object of the document (its facts are read, its objects are not).
DocumentFeatures FeaturesOf(const content::Document& document, const content::Object& object,
                            const FeatureOptions& options = {});

} // namespace landex::app::gis
