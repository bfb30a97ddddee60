// The entry of LandexGdal.so: the table of what it does with GDAL.

#include "app/gis/GdalModule.h"

extern "C" __attribute__((visibility("default"))) const landex::app::gis::GdalFunctions* LandexGdalFunctions()
{
    static const landex::app::gis::GdalFunctions functions{landex::app::gis::MakeGdalWriter,
                                                           landex::app::history::GdalBoundaryDifference};
    return &functions;
}
