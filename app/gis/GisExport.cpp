#include "app/gis/GisExport.h"

#include "app/Settings.h"
#include "app/gis/GisTexts.h"
#include "platform/Text.h"

#include <filesystem>

namespace landex::app::gis {

namespace {

std::u16string Count(size_t value)
{
    return platform::NumberText(static_cast<long long>(value));
}

} // namespace

GisResult ExportToGis(const GisRequest& request, const ContentReader& reader, const GisCallbacks& callbacks)
{
    GisResult result;
    const auto writer = MakeGisWriter(request.writer, callbacks.warning);
    auto leaveOut = [&](const std::vector<Skipped>& skipped) {
        writer->WriteSkipped(skipped);
        result.skipped += skipped.size();
        if (callbacks.skipped)
            for (const auto& entry : skipped)
                callbacks.skipped(entry);
    };
    const size_t total = request.documents.size();
    for (size_t i = 0; i < total; ++i) {
        if (callbacks.cancelled && callbacks.cancelled()) {
            result.cancelled = true;
            break;
        }
        const auto& path = request.documents[i];
        if (callbacks.progress)
            callbacks.progress(i, total, path);
        content::Document document;
        try {
            document = reader(path);
        } catch (const std::exception& error) {
            ++result.unreadable;
            leaveOut({{platform::ToUtf8(path), {}, {}, platform::ToUtf8(UnreadableText) + error.what()}});
            continue;
        }
        if (document.path.empty())
            document.path = platform::ToUtf8(path);
        if (document.objects.empty())
            leaveOut(FeaturesOf(document, request.features).skipped);
        // An object's features are written and freed before the next one's are made.
        for (auto& object : document.objects) {
            const auto features = FeaturesOf(document, object, request.features);
            leaveOut(features.skipped);
            leaveOut(writer->Write(features.features));
            object = {};
        }
        ++result.documents;
    }
    if (callbacks.progress && !result.cancelled)
        callbacks.progress(total, total, {});
    writer->Finish();
    result.counts = writer->Counts();
    return result;
}

std::vector<std::u16string> SummaryLines(const GisResult& result)
{
    std::vector<std::u16string> lines;
    for (const auto& [layer, count] : result.counts)
        lines.push_back(platform::FormatText(SummaryLayerText, {platform::FromUtf8(layer), Count(count)}));
    lines.push_back(platform::FormatText(SummarySkippedText, {Count(result.skipped)}));
    if (result.cancelled)
        lines.push_back(SummaryCancelledText);
    return lines;
}

CrsTable ConfiguredCrsTable(const std::u16string& programFolder, const std::u16string& givenTable)
{
    if (!givenTable.empty())
        return CrsTable::Load(givenTable);
    const std::u16string value = ReadSetting(programFolder, CoordinateSystemsKey, CoordinateSystemsDefault);
    const std::u16string path = value.front() == u'/' ? value : programFolder + u"/" + value;
    // The shipped table may be absent from a program folder made by hand; a table the user named may not.
    std::error_code ec;
    if (value == CoordinateSystemsDefault && !std::filesystem::exists(platform::ToUtf8(path), ec))
        return CrsTable::Parse({}, path);
    return CrsTable::Load(path);
}

} // namespace landex::app::gis
