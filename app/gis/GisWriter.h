#pragma once
// Writes the features of the GIS layers through GDAL/OGR: a layer per kind of object, geometry and coordinate
// system, the system from the office's table as the layer's CRS (or reprojected into one), long texts of
// Shapefile and MapInfo in a side table, the left-out objects in a table of the GeoPackage.

#include "app/gis/CrsTable.h"
#include "app/gis/Features.h"
#include "app/gis/GisFormat.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace landex::app::gis {

// Texts of Shapefile and MapInfo fields are at most this many bytes.
inline constexpr size_t ShortTextLimit = 254;

struct WriterOptions
{
    // The file; for the formats of one layer a file, each layer is written beside it as <stem>_<layer><ext>,
    // or as <layer><ext> inside it when it is a folder. A file of the same name is replaced.
    std::u16string target;
    Format format = Format::GeoPackage;
    CrsTable table;
    // The CRS every layer is reprojected into (anything OGR reads: EPSG:4326, WKT2, PROJ); empty keeps each
    // system's own coordinates.
    std::string toCrs;
};

// Made by LandexGdal.so, the one part of the programs that links GDAL (see GdalModule.h).
class GisWriter
{
public:
    using Warning = std::function<void(const std::u16string&)>;

    GisWriter() = default;
    virtual ~GisWriter() = default;
    GisWriter(const GisWriter&) = delete;
    GisWriter& operator=(const GisWriter&) = delete;

    // Writes the features; those that cannot be reprojected come back as left out. Raises on a failed write.
    virtual std::vector<Skipped> Write(const std::vector<Feature>& features) = 0;
    // The left-out rows of the GeoPackage's table `skipped` (other formats keep none).
    virtual void WriteSkipped(const std::vector<Skipped>& skipped) = 0;
    // Commits and closes every file; raises when one cannot be completed.
    virtual void Finish() = 0;
    // The layers in the order they were made, with their feature counts.
    virtual std::vector<std::pair<std::string, size_t>> Counts() const = 0;
};

// Raises platform::Exception when the target cannot be made, --to-crs is not understood or the module that
// writes cannot be loaded.
std::unique_ptr<GisWriter> MakeGisWriter(const WriterOptions& options, GisWriter::Warning warning);

// The text cut at the last whole character so that it, with «…», takes at most `limit` bytes (UTF-8) or
// characters (countCharacters, for a single-byte code page); the text itself when it fits.
std::string Shortened(const std::string& text, size_t limit, bool countCharacters);

} // namespace landex::app::gis
