#include "app/gis/GdalModule.h"

#include "app/Module.h"

namespace landex::app::gis {

const GdalFunctions& Gdal()
{
    static const GdalFunctions& functions =
        *reinterpret_cast<GdalEntry>(ModuleEntry(GdalModuleName, GdalModuleEntry))();
    return functions;
}

std::unique_ptr<GisWriter> MakeGisWriter(const WriterOptions& options, GisWriter::Warning warning)
{
    return Gdal().makeWriter(options, std::move(warning));
}

} // namespace landex::app::gis

namespace landex::app::history {

BoundaryDifference CompareContours(const std::vector<content::Contour>& older,
                                   const std::vector<content::Contour>& newer)
{
    return gis::Gdal().compareContours(older, newer);
}

} // namespace landex::app::history
