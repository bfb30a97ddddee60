#include "app/gis/GisWriter.h"

#include "app/gis/GdalModule.h"
#include "app/gis/GisTexts.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

namespace landex::app::gis {

namespace {

namespace fs = std::filesystem;

// GeoPackage writes in transactions of this many features: one per feature would be a disk sync each.
constexpr size_t FeaturesPerTransaction = 20000;

const char* DriverName(Format format)
{
    switch (format) {
    case Format::GeoPackage:
        return "GPKG";
    case Format::Shapefile:
        return "ESRI Shapefile";
    case Format::GeoJson:
        return "GeoJSON";
    case Format::Kml:
        // The plain KML driver takes one layer's features at a time; ours come object by object.
        return "LIBKML";
    case Format::Dxf:
        return "DXF";
    case Format::MapInfo:
        return "MapInfo File";
    case Format::FlatGeobuf:
        return "FlatGeobuf";
    }
    return "GPKG";
}

struct SrsRelease
{
    void operator()(OGRSpatialReference* srs) const { srs->Release(); }
};
using SrsPtr = std::unique_ptr<OGRSpatialReference, SrsRelease>;
using TransformPtr = std::unique_ptr<OGRCoordinateTransformation>;

// A name that every file system and DXF takes: the characters they refuse become "_".
std::string SafeName(const std::string& name)
{
    std::string safe = name;
    for (char& c : safe)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("<>:\"/\\|?*=;'").find(c) != std::string_view::npos)
            c = '_';
    return safe;
}

// A DXF layer's name in the file's code page, which DXF before 2007 writes in the header.
std::string DxfName(const std::string& name)
{
    char* recoded = CPLRecode(SafeName(name).c_str(), CPL_ENC_UTF8, "CP1251");
    std::string text = recoded;
    CPLFree(recoded);
    return text;
}

// GDAL's DXF writer keeps no attributes (no block attributes, no extended data): the object's number is
// written as a text inside its contour, on its layer, which CAD programs and QGIS show. Its height is a tenth
// of the shape's smaller side, so it fits in metres and in degrees alike.
OGRFeatureUniquePtr DxfLabel(OGRLayer& layer, const OGRGeometry& shape, const std::string& layerName,
                             const std::string& number)
{
    OGREnvelope box;
    shape.getEnvelope(&box);
    const double smaller = std::min(box.MaxX - box.MinX, box.MaxY - box.MinY);
    const double larger = std::max(box.MaxX - box.MinX, box.MaxY - box.MinY);
    const double height = (smaller > 0 ? smaller : larger > 0 ? larger : 10) / 10;
    auto at = std::make_unique<OGRPoint>((box.MinX + box.MaxX) / 2, (box.MinY + box.MaxY) / 2);
    const auto flat = wkbFlatten(shape.getGeometryType());
    if (flat == wkbMultiLineString || flat == wkbLineString) {
        // A line's centre may lie off it: its first point instead.
        OGRGeometryUniquePtr line(OGRGeometryFactory::forceToLineString(shape.clone()));
        line->toLineString()->StartPoint(at.get());
    } else if (OGRGeometryUniquePtr inside(OGRGeometry::FromHandle(
                   OGR_G_PointOnSurface(OGRGeometry::ToHandle(const_cast<OGRGeometry*>(&shape)))));
               inside && wkbFlatten(inside->getGeometryType()) == wkbPoint) {
        at.reset(inside.release()->toPoint());
    }
    at->flattenTo2D();
    std::string text;
    for (const char c : number)
        text += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    char size[32];
    CPLsnprintf(size, sizeof size, "%.6g", height);
    OGRFeatureUniquePtr label(OGRFeature::CreateFeature(layer.GetLayerDefn()));
    label->SetField("Layer", layerName.c_str());
    label->SetStyleString(("LABEL(t:\"" + text + "\",s:" + size + "g,p:5)").c_str());
    label->SetGeometryDirectly(at.release());
    return label;
}

std::u16string Message(const char* fallback)
{
    const char* last = CPLGetLastErrorMsg();
    return platform::FromUtf8(last && *last ? last : fallback);
}

std::string LastError(const std::string& what)
{
    const char* last = CPLGetLastErrorMsg();
    return what + (last && *last ? std::string(": ") + last : std::string());
}

SrsPtr ParsedSrs(const std::string& definition, std::string& error)
{
    SrsPtr srs(new OGRSpatialReference());
    CPLErrorReset();
    if (srs->SetFromUserInput(definition.c_str()) != OGRERR_NONE) {
        error = platform::ToUtf8(Message("?"));
        return nullptr;
    }
    srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

struct System
{
    std::string name; // as the table or the first document writes it
    SrsPtr srs;       // null when unknown
    TransformPtr transform;
};

constexpr int DbfRealWidth = 24;
constexpr int DbfRealPrecision = 3;

struct LayerState
{
    std::string name;
    OGRLayer* layer = nullptr;
    GDALDataset* dataset = nullptr;
    bool points = false;
    System* system = nullptr;
    size_t count = 0;
    // Where each of our fields went: KML's layers come with fields of their own before ours.
    std::vector<int> fields;
};

// A table of CSV beside a file whose format keeps no attributes: a row per entity.
struct AttributeTable
{
    GDALDatasetUniquePtr file;
    OGRLayer* layer = nullptr;
    std::vector<int> fields; // where each of our fields went
};

std::optional<std::array<int, 3>> DateOf(const std::string& text)
{
    int year = 0, month = 0, day = 0;
    char dash1 = 0, dash2 = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d%c%2d%c%2d", &year, &dash1, &month, &dash2, &day) != 5 ||
        dash1 != '-' || dash2 != '-' || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return std::array<int, 3>{year, month, day};
}

void AddPoint(OGRSimpleCurve& curve, const MapPoint& point, bool hasZ)
{
    if (hasZ)
        curve.addPoint(point.x, point.y, point.z.value_or(0));
    else
        curve.addPoint(point.x, point.y);
}

std::unique_ptr<OGRGeometry> GeometryOf(const Feature& feature)
{
    const bool z = feature.shape.hasZ;
    switch (feature.kind) {
    case GeometryKind::Point:
        return z ? std::make_unique<OGRPoint>(feature.point.x, feature.point.y, feature.point.z.value_or(0))
                 : std::make_unique<OGRPoint>(feature.point.x, feature.point.y);
    case GeometryKind::Lines: {
        auto lines = std::make_unique<OGRMultiLineString>();
        for (const auto& path : feature.shape.lines) {
            OGRLineString line;
            for (const auto& point : path)
                AddPoint(line, point, z);
            lines->addGeometry(&line);
        }
        return lines;
    }
    case GeometryKind::Polygons:
        break;
    }
    auto polygons = std::make_unique<OGRMultiPolygon>();
    auto ring = [z](const MapPath& path) {
        auto linear = std::make_unique<OGRLinearRing>();
        for (const auto& point : path)
            AddPoint(*linear, point, z);
        if (!path.empty())
            AddPoint(*linear, path.front(), z);
        return linear;
    };
    for (const auto& polygon : feature.shape.polygons) {
        OGRPolygon part;
        part.addRingDirectly(ring(polygon.outer).release());
        for (const auto& hole : polygon.holes)
            part.addRingDirectly(ring(hole).release());
        polygons->addGeometry(&part);
    }
    return polygons;
}

OGRwkbGeometryType GeometryTypeOf(const Feature& feature)
{
    const OGRwkbGeometryType flat = feature.kind == GeometryKind::Point   ? wkbPoint
                                    : feature.kind == GeometryKind::Lines ? wkbMultiLineString
                                                                          : wkbMultiPolygon;
    return feature.shape.hasZ ? wkbSetZ(flat) : flat;
}

OGRFieldType OgrType(FieldType type)
{
    switch (type) {
    case FieldType::Real:
        return OFTReal;
    case FieldType::Integer:
        return OFTInteger;
    case FieldType::Date:
        return OFTDate;
    case FieldType::Text:
        break;
    }
    return OFTString;
}

void OnGdalMessage(CPLErr level, CPLErrorNum, const char* message);

} // namespace

struct WriterState
{
    WriterOptions options;
    GisWriter::Warning warning;
    const char* driverName = nullptr;
    GDALDriver* driver = nullptr;
    std::string prefix;        // of the files of one-layer-a-file formats
    GDALDatasetUniquePtr main; // the one file of the other formats
    std::vector<GDALDatasetUniquePtr> files;
    SrsPtr target;
    std::map<std::string, System> systems; // by ComparedName
    std::map<std::string, LayerState> layers;
    std::vector<std::string> order;
    OGRLayer* dxfLayer = nullptr;
    std::string dxfHeader; // GDAL's DXF header in Cyrillic's code page, in GDAL's memory files
    std::string dxfTables; // the beginning of the names of the attribute tables beside a DXF
    AttributeTable dxfObjects;
    AttributeTable dxfPoints;
    OGRLayer* skippedLayer = nullptr;
    GDALDatasetUniquePtr texts;
    OGRLayer* textsLayer = nullptr;
    size_t pending = 0; // features in the open transaction
    std::set<std::string> told;

    void Warn(const std::u16string& text)
    {
        if (warning && told.insert(platform::ToUtf8(text)).second)
            warning(text);
    }

    std::string TargetPath() const { return platform::ToUtf8(options.target); }

    void Open()
    {
        driverName = DriverName(options.format);
        driver = GetGDALDriverManager()->GetDriverByName(driverName);
        if (!driver)
            throw platform::Exception(std::string("GDAL: no driver ") + driverName);
        // KML holds longitude and latitude only: metres written there would be read as degrees.
        const std::string toCrs =
            options.toCrs.empty() && options.format == Format::Kml ? std::string("EPSG:4326") : options.toCrs;
        if (!toCrs.empty()) {
            std::string error;
            target = ParsedSrs(toCrs, error);
            if (!target)
                throw platform::Exception(
                    platform::FormatText(TargetCrsText, {platform::FromUtf8(toCrs), platform::FromUtf8(error)}));
        }
        const fs::path path(TargetPath());
        std::error_code ec;
        if (OneLayerAFile(options.format)) {
            if (fs::is_directory(path, ec))
                prefix = (path / "").string();
            else {
                const bool own = platform::AsciiLower(platform::FromUtf8(path.extension().string())) ==
                                 platform::FromUtf8(Extension(options.format));
                prefix = (path.parent_path() / (own ? path.stem() : path.filename())).string() + "_";
            }
            return;
        }
        main = Create(TargetPath(), options.format == Format::Dxf ? DxfCreation() : CPLStringList());
        if (options.format == Format::GeoPackage) {
            skippedLayer = main->CreateLayer("skipped", nullptr, wkbNone, nullptr);
            if (!skippedLayer)
                throw platform::Exception(LastError(TargetPath()));
            for (const char* name : {"document", "object", "contour", "reason"}) {
                OGRFieldDefn field(name, OFTString);
                skippedLayer->CreateField(&field);
            }
            Begin();
        }
        if (options.format == Format::Dxf) {
            dxfLayer = main->CreateLayer("entities", nullptr, wkbUnknown, nullptr);
            const bool own = platform::AsciiLower(platform::FromUtf8(path.extension().string())) == u".dxf";
            dxfTables = (path.parent_path() / (own ? path.stem() : path.filename())).string() + "_";
        }
    }

    // GDAL's own DXF header with the code page ANSI_1251, so that AutoCAD and GDAL read the layers' Cyrillic
    // names; without the header file, GDAL's default.
    CPLStringList DxfCreation()
    {
        CPLStringList creation;
        const char* found = CPLFindFile("GDAL", "header.dxf");
        GByte* bytes = nullptr;
        vsi_l_offset size = 0;
        if (!found || !VSIIngestFile(nullptr, found, &bytes, &size, 1 << 20))
            return creation;
        std::string header(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
        VSIFree(bytes);
        const auto at = header.find("\nANSI_1252");
        if (at == std::string::npos)
            return creation;
        header.replace(at + 1, 9, "ANSI_1251");
        dxfHeader = "/vsimem/landex-header-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".dxf";
        VSILFILE* file = VSIFOpenL(dxfHeader.c_str(), "wb");
        if (!file)
            return creation;
        const bool written = VSIFWriteL(header.data(), 1, header.size(), file) == header.size();
        VSIFCloseL(file);
        if (written)
            creation.SetNameValue("HEADER", dxfHeader.c_str());
        return creation;
    }

    void Close()
    {
        texts.reset();
        dxfObjects.file.reset();
        dxfPoints.file.reset();
        files.clear();
        main.reset();
        if (!dxfHeader.empty())
            VSIUnlink(dxfHeader.c_str());
        dxfHeader.clear();
    }

    GDALDatasetUniquePtr Create(const std::string& path, CPLStringList creation, GDALDriver* with = nullptr)
    {
        GDALDriver* used = with ? with : driver;
        std::error_code ec;
        if (fs::exists(path, ec) && !fs::is_directory(path, ec))
            used->Delete(path.c_str());
        CPLErrorReset();
        GDALDatasetUniquePtr dataset(used->Create(path.c_str(), 0, 0, 0, GDT_Unknown, creation.List()));
        if (!dataset)
            throw platform::Exception(LastError(path));
        return dataset;
    }

    void Begin()
    {
        if (main && options.format == Format::GeoPackage)
            main->StartTransaction();
        pending = 0;
    }

    void Commit()
    {
        if (main && options.format == Format::GeoPackage && main->CommitTransaction() != OGRERR_NONE)
            throw platform::Exception(LastError(TargetPath()));
    }

    // GDAL files a layer without a CRS under the GeoPackage's "undefined geographic" system, which would
    // read as degrees; the document's metres are the "undefined Cartesian" one. No name reaches the SQL.
    void MarkUndefinedCartesian()
    {
        if (!main || options.format != Format::GeoPackage)
            return;
        for (const char* table : {"gpkg_geometry_columns", "gpkg_contents"}) {
            const std::string sql = std::string("UPDATE ") + table + " SET srs_id = -1 WHERE srs_id = 0";
            main->ReleaseResultSet(main->ExecuteSQL(sql.c_str(), nullptr, nullptr));
        }
    }

    System& SystemOf(const std::string& written)
    {
        const std::string key = ComparedName(written);
        auto [place, added] = systems.try_emplace(key);
        System& system = place->second;
        if (!added)
            return system;
        system.name = written;
        if (written.empty())
            return system;
        const CrsEntry* entry = options.table.Find(written);
        if (!entry) {
            const std::u16string table =
                options.table.Source().empty() ? std::u16string(NoTableText) : options.table.Source();
            Warn(platform::FormatText(UnknownSystemText, {platform::FromUtf8(written), table}));
            return system;
        }
        system.name = entry->name;
        std::string error;
        system.srs = ParsedSrs(entry->definition, error);
        if (!system.srs)
            throw platform::Exception(platform::FormatText(
                CrsDefinitionText, {options.table.Source(), platform::NumberText(static_cast<long long>(entry->line)),
                                    platform::FromUtf8(entry->name), platform::FromUtf8(error)}));
        if (target) {
            CPLErrorReset();
            system.transform.reset(OGRCreateCoordinateTransformation(system.srs.get(), target.get()));
            if (!system.transform)
                throw platform::Exception(
                    platform::FormatText(CrsDefinitionText, {options.table.Source(),
                                                             platform::NumberText(static_cast<long long>(entry->line)),
                                                             platform::FromUtf8(entry->name), Message("PROJ")}));
        }
        return system;
    }

    std::string LayerName(const Feature& feature, const System& system) const
    {
        std::string name = feature.layer;
        if (!target && !system.name.empty())
            name += "_" + system.name;
        if (feature.shape.hasZ)
            name += "_3d";
        return name;
    }

    const std::vector<FieldDefinition>& FieldsOf(const LayerState& state) const
    {
        return state.points ? PointFields() : ObjectFields();
    }

    LayerState& LayerFor(const Feature& feature, System& system)
    {
        const std::string name = LayerName(feature, system);
        auto [place, added] = layers.try_emplace(name);
        LayerState& state = place->second;
        if (!added)
            return state;
        state.name = name;
        state.points = feature.kind == GeometryKind::Point;
        state.system = &system;
        order.push_back(name);
        if (dxfLayer) {
            state.layer = dxfLayer;
            return state;
        }
        OGRSpatialReference* srs = target ? target.get() : system.srs.get();
        CPLStringList creation;
        if (options.format == Format::Shapefile)
            creation.SetNameValue("ENCODING", "UTF-8");
        if (options.format == Format::MapInfo) {
            creation.SetNameValue("ENCODING", "CP1251");
            if (!srs || !srs->IsGeographic())
                creation.SetNameValue("BOUNDS", "-10000000,-10000000,20000000,20000000");
        }
        GDALDataset* dataset = main.get();
        if (!dataset) {
            CPLStringList fileOptions;
            if (options.format == Format::MapInfo)
                fileOptions.SetNameValue("FORMAT", "MIF");
            files.push_back(Create(prefix + SafeName(name) + std::string(Extension(options.format)), fileOptions));
            dataset = files.back().get();
        } else {
            Commit();
        }
        state.dataset = dataset;
        CPLErrorReset();
        state.layer = dataset->CreateLayer(SafeName(name).c_str(), srs, GeometryTypeOf(feature), creation.List());
        if (!state.layer)
            throw platform::Exception(LastError(name));
        for (const auto& definition : FieldsOf(state)) {
            OGRFieldDefn field(ShortFields(options.format) ? definition.shortName : definition.name,
                               OgrType(definition.type));
            if (definition.type == FieldType::Text && ShortFields(options.format))
                field.SetWidth(static_cast<int>(ShortTextLimit));
            // DBF's default real, 24 wide with 15 decimals, has no room for a cadastral value of a hundred
            // million roubles: GDAL drops the value. Millimetres and kopecks are what the documents carry.
            if (definition.type == FieldType::Real && options.format == Format::Shapefile) {
                field.SetWidth(DbfRealWidth);
                field.SetPrecision(DbfRealPrecision);
            }
            if (state.layer->CreateField(&field) != OGRERR_NONE)
                throw platform::Exception(LastError(name));
            state.fields.push_back(state.layer->GetLayerDefn()->GetFieldCount() - 1);
        }
        if (main)
            Begin();
        return state;
    }

    OGRLayer& TextsLayer()
    {
        if (textsLayer)
            return *textsLayer;
        GDALDriver* csv = GetGDALDriverManager()->GetDriverByName("CSV");
        texts = Create(prefix + "texts.csv", {}, csv);
        textsLayer = texts->CreateLayer("texts", nullptr, wkbNone, nullptr);
        if (!textsLayer)
            throw platform::Exception(LastError(prefix + "texts.csv"));
        for (const char* name : {"layer", "fid", "cad_number", "field", "text"}) {
            OGRFieldDefn field(name, name == std::string_view("fid") ? OFTInteger64 : OFTString);
            textsLayer->CreateField(&field);
        }
        return *textsLayer;
    }

    void SetValues(OGRFeature& row, const LayerState& state, const Feature& feature,
                   std::vector<std::pair<size_t, std::string>>& longTexts)
    {
        SetValues(row, FieldsOf(state), state.fields, feature, ShortFields(options.format), longTexts);
    }

    // The feature's values into the row's fields at `where`; texts cut for the formats of short texts.
    void SetValues(OGRFeature& row, const std::vector<FieldDefinition>& fields, const std::vector<int>& where,
                   const Feature& feature, bool shortTexts, std::vector<std::pair<size_t, std::string>>& longTexts)
    {
        for (size_t i = 0; i < fields.size() && i < feature.values.size(); ++i) {
            const Value& value = feature.values[i];
            const int at = where.at(i);
            if (value.Empty())
                continue;
            switch (fields[i].type) {
            case FieldType::Real:
                row.SetField(at, *value.number);
                break;
            case FieldType::Integer:
                row.SetField(at, static_cast<int>(*value.number));
                break;
            case FieldType::Date:
                if (row.GetFieldDefnRef(at)->GetType() == OFTString)
                    row.SetField(at, value.text.c_str());
                else if (const auto date = DateOf(value.text))
                    row.SetField(at, (*date)[0], (*date)[1], (*date)[2]);
                break;
            case FieldType::Text:
                if (shortTexts) {
                    const std::string cut = Shortened(value.text, ShortTextLimit, options.format == Format::MapInfo);
                    if (cut.size() != value.text.size())
                        longTexts.emplace_back(i, value.text);
                    row.SetField(at, cut.c_str());
                } else {
                    row.SetField(at, value.text.c_str());
                }
                break;
            }
        }
    }

    void WriteLongTexts(const LayerState& state, const Feature& feature, GIntBig fid,
                        const std::vector<std::pair<size_t, std::string>>& longTexts)
    {
        for (const auto& [field, text] : longTexts) {
            OGRLayer& layer = TextsLayer();
            OGRFeatureUniquePtr row(OGRFeature::CreateFeature(layer.GetLayerDefn()));
            row->SetField(0, SafeName(state.name).c_str());
            row->SetField(1, fid);
            row->SetField(2, feature.object.c_str());
            row->SetField(3, FieldsOf(state)[field].shortName);
            row->SetField(4, text.c_str());
            if (layer.CreateFeature(row.get()) != OGRERR_NONE)
                throw platform::Exception(LastError(prefix + "texts.csv"));
        }
    }

    // DXF keeps no attributes: each entity's are a row of FILE_objects.csv or FILE_points.csv, by the entity's
    // handle (GDAL's DXF reader gives it as EntityHandle) and its layer, whole.
    AttributeTable& DxfTable(const LayerState& state)
    {
        AttributeTable& table = state.points ? dxfPoints : dxfObjects;
        if (table.layer)
            return table;
        const std::string path = dxfTables + (state.points ? "points.csv" : "objects.csv");
        table.file = Create(path, {}, GetGDALDriverManager()->GetDriverByName("CSV"));
        table.layer = table.file->CreateLayer(state.points ? "points" : "objects", nullptr, wkbNone, nullptr);
        if (!table.layer)
            throw platform::Exception(LastError(path));
        for (const char* name : {"Layer", "EntityHandle"}) {
            OGRFieldDefn field(name, OFTString);
            if (table.layer->CreateField(&field) != OGRERR_NONE)
                throw platform::Exception(LastError(path));
        }
        for (const auto& definition : FieldsOf(state)) {
            // Dates stay as the documents write them, yyyy-mm-dd.
            OGRFieldDefn field(definition.name,
                               definition.type == FieldType::Date ? OFTString : OgrType(definition.type));
            if (table.layer->CreateField(&field) != OGRERR_NONE)
                throw platform::Exception(LastError(path));
            table.fields.push_back(table.layer->GetLayerDefn()->GetFieldCount() - 1);
        }
        return table;
    }

    void WriteDxfAttributes(const LayerState& state, const Feature& feature, GIntBig handle)
    {
        AttributeTable& table = DxfTable(state);
        OGRFeatureUniquePtr row(OGRFeature::CreateFeature(table.layer->GetLayerDefn()));
        char hex[32];
        CPLsnprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(handle));
        row->SetField(0, state.name.c_str());
        row->SetField(1, hex);
        std::vector<std::pair<size_t, std::string>> none;
        SetValues(*row, FieldsOf(state), table.fields, feature, false, none);
        if (table.layer->CreateFeature(row.get()) != OGRERR_NONE)
            throw platform::Exception(LastError(table.file->GetDescription()));
    }

    // Each polygon or line of the shape an entity of its own (GDAL would split it the same way), each with its
    // row of attributes, and the object's number as a text inside.
    void WriteDxf(const LayerState& state, const Feature& feature, const OGRGeometry& shape)
    {
        const std::string layer = DxfName(state.name);
        const auto write = [&](const OGRGeometry& part) {
            OGRFeatureUniquePtr row(OGRFeature::CreateFeature(dxfLayer->GetLayerDefn()));
            row->SetField("Layer", layer.c_str());
            row->SetGeometry(&part);
            CPLErrorReset();
            if (dxfLayer->CreateFeature(row.get()) != OGRERR_NONE)
                throw platform::Exception(LastError(state.name));
            WriteDxfAttributes(state, feature, row->GetFID());
        };
        if (OGR_GT_IsSubClassOf(wkbFlatten(shape.getGeometryType()), wkbGeometryCollection))
            for (const OGRGeometry* part : *shape.toGeometryCollection())
                write(*part);
        else
            write(shape);
        if (!state.points && !feature.object.empty()) {
            auto label = DxfLabel(*dxfLayer, shape, layer, feature.object);
            if (dxfLayer->CreateFeature(label.get()) != OGRERR_NONE)
                throw platform::Exception(LastError(state.name));
        }
    }

    std::optional<Skipped> WriteOne(const Feature& feature)
    {
        System& system = SystemOf(feature.system);
        if (target && !system.srs) {
            const std::u16string reason =
                system.name.empty() ? std::u16string(NoSystemText)
                                    : platform::FormatText(NotProjectedText, {platform::FromUtf8(system.name)});
            return Skipped{feature.document, feature.object, feature.layer, platform::ToUtf8(reason)};
        }
        LayerState& state = LayerFor(feature, system);
        auto geometry = GeometryOf(feature);
        if (system.transform && geometry->transform(system.transform.get()) != OGRERR_NONE)
            return Skipped{feature.document, feature.object, feature.layer,
                           platform::ToUtf8(NotWrittenText + Message("PROJ"))};
        if (dxfLayer) {
            WriteDxf(state, feature, *geometry);
        } else {
            OGRFeatureUniquePtr row(OGRFeature::CreateFeature(state.layer->GetLayerDefn()));
            std::vector<std::pair<size_t, std::string>> longTexts;
            SetValues(*row, state, feature, longTexts);
            row->SetGeometryDirectly(geometry.release());
            CPLErrorReset();
            if (state.layer->CreateFeature(row.get()) != OGRERR_NONE)
                throw platform::Exception(LastError(state.name));
            WriteLongTexts(state, feature, row->GetFID(), longTexts);
        }
        ++state.count;
        if (++pending >= FeaturesPerTransaction) {
            Commit();
            Begin();
        }
        return std::nullopt;
    }
};

namespace {

thread_local WriterState* Reporting = nullptr;

void OnGdalMessage(CPLErr level, CPLErrorNum, const char* message)
{
    if (level == CE_Warning && Reporting && message)
        Reporting->Warn(u"GDAL: " + platform::FromUtf8(message));
}

// GDAL's messages reach the user as our warnings instead of its own lines on standard error.
class MessageScope
{
public:
    explicit MessageScope(WriterState* impl) : FPrevious(Reporting)
    {
        Reporting = impl;
        CPLPushErrorHandler(OnGdalMessage);
    }
    ~MessageScope()
    {
        CPLPopErrorHandler();
        Reporting = FPrevious;
    }
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;

private:
    WriterState* FPrevious;
};

} // namespace

namespace {

class GdalWriter final : public GisWriter
{
public:
    GdalWriter(const WriterOptions& options, Warning warning);
    ~GdalWriter() override;
    GdalWriter(const GdalWriter&) = delete;
    GdalWriter& operator=(const GdalWriter&) = delete;

    std::vector<Skipped> Write(const std::vector<Feature>& features) override;
    void WriteSkipped(const std::vector<Skipped>& skipped) override;
    void Finish() override;
    std::vector<std::pair<std::string, size_t>> Counts() const override;

private:
    std::unique_ptr<WriterState> FImpl;
};

} // namespace

GdalWriter::GdalWriter(const WriterOptions& options, Warning warning) : FImpl(std::make_unique<WriterState>())
{
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    FImpl->options = options;
    FImpl->warning = std::move(warning);
    MessageScope scope(FImpl.get());
    FImpl->Open();
}

GdalWriter::~GdalWriter()
{
    MessageScope scope(FImpl.get());
    FImpl->Close();
}

std::vector<Skipped> GdalWriter::Write(const std::vector<Feature>& features)
{
    MessageScope scope(FImpl.get());
    std::vector<Skipped> skipped;
    for (const auto& feature : features)
        if (auto left = FImpl->WriteOne(feature))
            skipped.push_back(std::move(*left));
    return skipped;
}

void GdalWriter::WriteSkipped(const std::vector<Skipped>& skipped)
{
    if (!FImpl->skippedLayer)
        return;
    MessageScope scope(FImpl.get());
    OGRLayer& layer = *FImpl->skippedLayer;
    for (const auto& entry : skipped) {
        OGRFeatureUniquePtr row(OGRFeature::CreateFeature(layer.GetLayerDefn()));
        row->SetField(0, entry.document.c_str());
        row->SetField(1, entry.object.c_str());
        row->SetField(2, entry.contour.c_str());
        row->SetField(3, entry.reason.c_str());
        if (layer.CreateFeature(row.get()) != OGRERR_NONE)
            throw platform::Exception(LastError(FImpl->TargetPath()));
    }
}

void GdalWriter::Finish()
{
    MessageScope scope(FImpl.get());
    FImpl->Commit();
    FImpl->MarkUndefinedCartesian();
    // A file that cannot be completed (a full disk) fails the export instead of passing for written.
    auto flush = [](GDALDataset* dataset) {
        if (!dataset)
            return;
        CPLErrorReset();
        dataset->FlushCache();
        if (CPLGetLastErrorType() == CE_Failure)
            throw platform::Exception(LastError(dataset->GetDescription()));
    };
    flush(FImpl->main.get());
    flush(FImpl->texts.get());
    flush(FImpl->dxfObjects.file.get());
    flush(FImpl->dxfPoints.file.get());
    for (auto& file : FImpl->files)
        flush(file.get());
    FImpl->Close();
}

std::vector<std::pair<std::string, size_t>> GdalWriter::Counts() const
{
    std::vector<std::pair<std::string, size_t>> counts;
    for (const auto& name : FImpl->order)
        counts.emplace_back(name, FImpl->layers.at(name).count);
    return counts;
}

std::unique_ptr<GisWriter> MakeGdalWriter(const WriterOptions& options, GisWriter::Warning warning)
{
    return std::make_unique<GdalWriter>(options, std::move(warning));
}

} // namespace landex::app::gis
