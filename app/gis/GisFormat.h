#pragma once
// The formats the GIS export writes and how each is named.

#include <optional>
#include <string>
#include <string_view>

namespace landex::app::gis {

enum class Format
{
    GeoPackage,
    Shapefile,
    GeoJson,
    Kml,
    Dxf,
    MapInfo,
    FlatGeobuf,
};

// By the names the command line takes: gpkg, shp, geojson, kml, dxf, mif, fgb.
std::optional<Format> FormatByName(std::string_view name);
// By the file's extension (case aside); GeoPackage for any other.
Format FormatOfPath(const std::u16string& path);
std::string_view FormatName(Format format);
std::string_view Extension(Format format); // ".gpkg", …
// Formats that hold one layer a file: each layer goes to a file of its own.
bool OneLayerAFile(Format format);
// Formats whose fields have at most ten-character names and 254-byte texts.
bool ShortFields(Format format);

} // namespace landex::app::gis
