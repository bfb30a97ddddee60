#pragma once
// The GIS export of chosen stored documents: each read into the content model, its objects written as
// features, what gives none reported; progress, warnings and cancel for the programs that run it.

#include "app/content/Content.h"
#include "app/gis/Features.h"
#include "app/gis/GisWriter.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace landex::app::gis {

// Reads a stored document into the content model; raises when it cannot.
using ContentReader = std::function<content::Document(const std::u16string& path)>;

struct GisRequest
{
    std::vector<std::u16string> documents;
    WriterOptions writer;
    FeatureOptions features;
};

struct GisCallbacks
{
    std::function<void(size_t done, size_t total, const std::u16string& document)> progress;
    std::function<void(const std::u16string& text)> warning;
    std::function<void(const Skipped& skipped)> skipped;
    // Asked before each document; true ends the run after the one in hand, keeping what is written.
    std::function<bool()> cancelled;
};

struct GisResult
{
    std::vector<std::pair<std::string, size_t>> counts; // features per layer
    size_t skipped = 0;
    size_t documents = 0;  // read and written
    size_t unreadable = 0; // documents that could not be read
    bool cancelled = false;
};

// Raises platform::Exception when the target cannot be written or a system's definition is not understood.
GisResult ExportToGis(const GisRequest& request, const ContentReader& reader, const GisCallbacks& callbacks = {});

// The summary lines: a line per layer, the left-out count, and the cancel when it happened.
std::vector<std::u16string> SummaryLines(const GisResult& result);

// The table of the setting CoordinateSystems (written as CoordinateSystemsDefault when absent), or the file
// given instead; a missing default table is an empty one.
CrsTable ConfiguredCrsTable(const std::u16string& programFolder, const std::u16string& givenTable = {});

} // namespace landex::app::gis
