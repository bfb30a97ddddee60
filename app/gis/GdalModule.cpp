/*
 * Reaches the GDAL code through a table of function pointers fetched from a separately loaded
 * module. The first call to Gdal() loads it, later calls reuse the table, and the writer and
 * boundary functions below are thin calls through it.
 */
#include "app/gis/GdalModule.h"

#include "app/Module.h"
#include "app/gis/GisTexts.h"
#include "platform/Exception.h"
#include "platform/Library.h"
#include "platform/Text.h"

namespace landex::app::gis {

namespace {

const GdalFunctions& LoadGdal()
{
    try {
        return *reinterpret_cast<GdalEntry>(ModuleEntry(GdalModuleName, GdalModuleEntry))();
    } catch (const platform::Exception& error) {
        // Only a missing module is reworded with the file name; other load failures pass on
        // unchanged.
        if (error.Category() != platform::ErrorCategory::NotFound)
            throw;
        const auto file = platform::FromUtf8(platform::LibraryFileName(GdalModuleName));
        throw platform::Exception(platform::FormatText(NoGisModuleText, {file}), platform::ErrorCategory::NotFound);
    }
}

} // namespace

const GdalFunctions& Gdal()
{
    // If loading throws, the static stays uninitialised and the next call tries again.
    static const GdalFunctions& functions = LoadGdal();
    return functions;
}

std::unique_ptr<GisWriter> MakeGisWriter(const WriterOptions& options, GisWriter::Warning warning)
{
    return Gdal().makeWriter(options, std::move(warning));
}

} // namespace landex::app::gis

namespace landex::app::history {

bool BoundariesComparable()
{
    try {
        gis::Gdal();
        return true;
    } catch (const platform::Exception& error) {
        // Only NotFound means that comparison is unavailable; other failures reach the caller.
        if (error.Category() != platform::ErrorCategory::NotFound)
            throw;
        return false;
    }
}

BoundaryDifference CompareContours(const std::vector<content::Contour>& older,
                                   const std::vector<content::Contour>& newer)
{
    return gis::Gdal().compareContours(older, newer);
}

} // namespace landex::app::history
