#pragma once
// Which stored documents a GIS export takes: named files and folders, cadastral numbers, masks or the whole
// base, each document once; with `newest`, only the newest document of each number.

#include "engine/DataBase.Intf.h"

#include <string>
#include <vector>

namespace landex::app::gis {

struct GisSelection
{
    std::vector<std::u16string> paths;   // absolute: stored documents and folders of the base
    std::vector<std::u16string> numbers; // cadastral numbers, whose documents (a block's parcels' too) are taken
    std::vector<std::u16string> masks;
    bool all = false;
    bool newest = false;
};

struct SelectedDocuments
{
    std::vector<std::u16string> documents;
    // The paths, numbers and masks that gave no document.
    std::vector<std::u16string> missing;
};

SelectedDocuments SelectDocuments(IDataBase& engine, const GisSelection& selection);
// Of the documents of one cadastral number, the one latest by its stored date; the order of first mention kept.
std::vector<std::u16string> NewestOfEachNumber(const std::vector<std::u16string>& documents);

} // namespace landex::app::gis
