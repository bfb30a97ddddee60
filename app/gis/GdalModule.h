#pragma once
// What LandexGdal.so does with GDAL: the GIS writer and the boundary comparison. Only the module links GDAL;
// the programs reach these through Gdal(), which loads it on first use.

#include "app/gis/GisWriter.h"
#include "app/history/Boundary.h"

#include <memory>
#include <vector>

namespace landex::app::gis {

struct GdalFunctions
{
    std::unique_ptr<GisWriter> (*makeWriter)(const WriterOptions& options, GisWriter::Warning warning);
    history::BoundaryDifference (*compareContours)(const std::vector<content::Contour>& older,
                                                   const std::vector<content::Contour>& newer);
};

// The module's one exported function.
inline constexpr char GdalModuleEntry[] = "LandexGdalFunctions";
using GdalEntry = const GdalFunctions* (*)();

// Loads the module once; raises platform::Exception when it cannot (NoGisModuleText, category NotFound, when
// this build was made without it).
const GdalFunctions& Gdal();

// In the module (GisWriter.cpp).
std::unique_ptr<GisWriter> MakeGdalWriter(const WriterOptions& options, GisWriter::Warning warning);

} // namespace landex::app::gis

namespace landex::app::history {

// In the module (Boundary.cpp).
BoundaryDifference GdalBoundaryDifference(const std::vector<content::Contour>& older,
                                          const std::vector<content::Contour>& newer);

} // namespace landex::app::history
