#include "app/gis/GisFormat.h"

#include "platform/Text.h"

#include <array>

namespace landex::app::gis {

namespace {

struct FormatEntry
{
    Format format;
    std::string_view name;
    std::string_view extension;
};

constexpr std::array<FormatEntry, 7> Formats = {{
    {Format::GeoPackage, "gpkg", ".gpkg"},
    {Format::Shapefile, "shp", ".shp"},
    {Format::GeoJson, "geojson", ".geojson"},
    {Format::Kml, "kml", ".kml"},
    {Format::Dxf, "dxf", ".dxf"},
    {Format::MapInfo, "mif", ".mif"},
    {Format::FlatGeobuf, "fgb", ".fgb"},
}};

const FormatEntry& EntryOf(Format format)
{
    for (const auto& entry : Formats)
        if (entry.format == format)
            return entry;
    return Formats[0];
}

} // namespace

std::optional<Format> FormatByName(std::string_view name)
{
    for (const auto& entry : Formats)
        if (entry.name == name)
            return entry.format;
    return std::nullopt;
}

Format FormatOfPath(const std::u16string& path)
{
    const std::string lower = platform::ToUtf8(platform::AsciiLower(path));
    for (const auto& entry : Formats)
        if (lower.ends_with(entry.extension))
            return entry.format;
    if (lower.ends_with(".json"))
        return Format::GeoJson;
    if (lower.ends_with(".tab"))
        return Format::MapInfo;
    return Format::GeoPackage;
}

std::string_view FormatName(Format format)
{
    return EntryOf(format).name;
}

std::string_view Extension(Format format)
{
    return EntryOf(format).extension;
}

bool OneLayerAFile(Format format)
{
    return format == Format::Shapefile || format == Format::GeoJson || format == Format::MapInfo ||
           format == Format::FlatGeobuf;
}

bool ShortFields(Format format)
{
    return format == Format::Shapefile || format == Format::MapInfo;
}

} // namespace landex::app::gis
