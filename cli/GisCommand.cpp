// landex gis: the contours of chosen stored documents as GIS layers (GeoPackage and the other formats of OGR).
#include "app/content/ContentReader.h"
#include "app/gis/GisExport.h"
#include "app/gis/GisFormat.h"
#include "app/gis/GisSelection.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Interrupt.h"
#include "cli/Progress.h"
#include "cli/Translation.h"
#include "platform/FileServices.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace cli {

namespace {

using namespace landex::app;

struct GisOptions
{
    std::string to;
    std::string format;
    std::string crsTable;
    std::string toCrs;
    std::vector<std::string> targets;
    std::vector<std::string> masks;
    bool all = false;
    bool newest = false;
    bool noPersons = false;
};

// The targets with "-" replaced by the lines (or NUL-separated entries) of standard input.
std::vector<std::u16string> Targets(const std::vector<std::string>& arguments)
{
    std::vector<std::u16string> targets;
    for (const auto& argument : arguments) {
        if (argument != StdinArgument) {
            targets.push_back(platform::FromUtf8(argument));
            continue;
        }
        std::u16string entry;
        // The added line feed ends a last entry that has none of its own. With "A\r\nB" the CR
        // ends A, the LF meets an empty entry and is passed over, and the added one ends B. Commas
        // do not split here, so a path may hold them.
        for (const char16_t c : ListText({argument}) + u'\n') {
            if (c != u'\n' && c != u'\r' && c != u'\0') {
                entry += c;
                continue;
            }
            if (!entry.empty())
                targets.push_back(entry);
            entry.clear();
        }
    }
    return targets;
}

// A target naming a file or folder is a path; any other is a cadastral number.
gis::GisSelection SelectionOf(const GisOptions& options)
{
    gis::GisSelection selection;
    selection.all = options.all;
    selection.newest = options.newest;
    for (const auto& target : Targets(options.targets)) {
        // The absolute form serves the test and the path; a number is passed on as typed. A
        // mistyped path names nothing that exists, so it ends up among the numbers.
        const auto path = AbsolutePath(target);
        if (platform::FileExists(path) || platform::FolderExists(path))
            selection.paths.push_back(path);
        else
            selection.numbers.push_back(target);
    }
    for (const auto& mask : options.masks)
        selection.masks.push_back(platform::FromUtf8(mask));
    return selection;
}

std::u16string SkippedLine(const gis::Skipped& skipped)
{
    std::u16string line = platform::FromUtf8(skipped.document);
    if (!skipped.object.empty())
        line += u": " + platform::FromUtf8(skipped.object);
    return line + u": " + platform::FromUtf8(skipped.reason);
}

int RunGis(const GisOptions& options)
{
    const auto engine = BindEngine();
    const auto selection = SelectionOf(options);
    // Paths were found to exist already, so a selection of paths alone runs without the base
    // folder.
    if (selection.all || !selection.numbers.empty() || !selection.masks.empty())
        RequireBase(*engine);
    const auto selected = gis::SelectDocuments(*engine, selection);
    // A target without documents does not stop the export of the others, but it makes the final
    // status ExitFailed.
    for (const auto& name : selected.missing)
        PrintError(Tr("%1: no documents found", {name}));
    // Leaves before the target is looked at, so an existing file there stays as it was.
    if (selected.documents.empty())
        return ExitFailed;

    const std::u16string programFolder = platform::ProgramFolder();
    gis::GisRequest request;
    request.documents = selected.documents;
    request.writer.target = AbsolutePath(platform::FromUtf8(options.to));
    // The target must be set before this, as FormatOfPath reads it. FormatByName is dereferenced
    // unchecked because the IsMember check in AddGisCommand has limited the name; a format added
    // there must be known to FormatByName too.
    request.writer.format =
        options.format.empty() ? gis::FormatOfPath(request.writer.target) : *gis::FormatByName(options.format);
    // GDAL would say only "Is a directory".
    if (!gis::OneLayerAFile(request.writer.format) &&
        (platform::FolderExists(request.writer.target) || options.to.ends_with('/'))) {
        // The trailing slash is looked for in the argument as typed, so out/ is refused for a
        // one-file format even when no such folder exists.
        PrintError(Tr(
            "%1 is a folder: %2 is written to one file; name the file",
            {platform::FromUtf8(options.to), platform::FromUtf8(std::string(gis::FormatName(request.writer.format)))}));
        return ExitFailed;
    }
    // An empty path means that no table was given, so it is passed on as it is and not made
    // absolute.
    request.writer.table = gis::ConfiguredCrsTable(
        programFolder,
        options.crsTable.empty() ? std::u16string() : AbsolutePath(platform::FromUtf8(options.crsTable)));
    request.writer.toCrs = options.toCrs;
    request.features.noPersons = options.noPersons;

    const std::u16string stylesheet = content::ContentStylesheet(programFolder + u"/");
    // Must live through the export: the cancelled callback reads its flag, and the exit status is
    // taken from it afterwards.
    const Interrupt interrupt;
    Progress progress(request.documents.size());
    gis::GisCallbacks callbacks;
    callbacks.progress = [&progress](size_t done, size_t, const std::u16string& document) {
        progress.Show(done, document);
    };
    // The progress display is cleared before an error line, so that the two do not run together on
    // a terminal.
    callbacks.warning = [&progress](const std::u16string& text) {
        progress.Clear();
        PrintError(text);
    };
    callbacks.skipped = [&progress](const gis::Skipped& skipped) {
        progress.Clear();
        PrintError(SkippedLine(skipped));
    };
    callbacks.cancelled = [&interrupt] { return interrupt.Flag().load(); };
    // The reader and the callbacks hold references to locals of this function, so they must not be
    // kept beyond this call. The stylesheet is found once and used for each document read.
    const auto result = gis::ExportToGis(
        request, [&stylesheet](const std::u16string& path) { return content::ReadContent(path, stylesheet); },
        callbacks);
    progress.Clear();
    for (const auto& line : gis::SummaryLines(result))
        PrintLine(line);
    // The summary is printed for an interrupted export too, but the interrupt's own status then
    // takes the place of the result.
    if (interrupt.ExitStatus() != 0)
        return interrupt.ExitStatus();
    // As with grep, an export that writes nothing fails.
    size_t written = 0;
    for (const auto& [layer, count] : result.counts)
        written += count;
    // Objects left out do not count as a failure as long as something was written. Layers with 3
    // and 0 objects give written = 3, which passes; one unreadable document or one missing target
    // fails the run even so.
    return result.unreadable == 0 && selected.missing.empty() && written > 0 ? ExitOk : ExitFailed;
}

} // namespace

Command AddGisCommand(CLI::App& app)
{
    auto options = std::make_shared<GisOptions>();
    auto* parser = app.add_subcommand(
        "gis", Tr("Export the contours of stored documents to a GIS file: parcels, buildings, constructions, zones, "
                  "boundaries, blocks and points as layers with their attributes"));
    parser->add_option("--to", options->to, Tr("The file to write (an existing file of that name is replaced)"))
        ->type_name(Tr("FILE"))
        ->required();
    parser
        ->add_option("--format", options->format,
                     Tr("gpkg, shp, geojson, kml, dxf, mif or fgb; by default from the file's extension, else gpkg. "
                        "shp, mif, geojson and fgb write a file per layer beside FILE, named FILE_layer"))
        ->type_name(Tr("FORMAT"))
        ->check(CLI::IsMember({"gpkg", "shp", "geojson", "kml", "dxf", "mif", "fgb"}));
    parser
        ->add_option("--crs-table", options->crsTable,
                     Tr("The table of coordinate systems to use instead of the CoordinateSystems setting"))
        ->type_name(Tr("FILE"));
    parser
        ->add_option("--to-crs", options->toCrs,
                     Tr("Reproject every layer into this system (EPSG:4326, WKT or PROJ); documents in systems the "
                        "table does not know are then left out"))
        ->type_name(Tr("CRS"));
    parser->add_flag("--newest", options->newest, Tr("Take only the newest document of each cadastral number"));
    parser->add_flag("--no-persons", options->noPersons,
                     Tr("Write «физическое лицо» in place of the names of private persons"));
    auto* targets = parser
                        ->add_option("PATH|NUMBER", options->targets,
                                     Tr("A stored .xml document, a folder of the base, or a cadastral number whose "
                                        "documents are all taken; - reads them from standard input"))
                        ->type_name("");
    // Each --mask takes one value. Without this, the vector option would go on taking values, and
    // in --mask M 72:17:0201001:45 the number would be read as a second mask.
    auto* masks = parser->add_option("--mask", options->masks, Tr("Take the documents these masks find"))
                      ->type_name(Tr("MASK"))
                      ->allow_extra_args(false);
    auto* all = parser->add_flag("--all", options->all, Tr("Take every document of the base"));
    all->excludes(targets)->excludes(masks);
    // Runs when parsing is done. None of the three sources can be marked required alone, since any
    // one of them is enough; the throw makes their absence a parse error like any other missing
    // option.
    parser->callback([options] {
        if (options->targets.empty() && options->masks.empty() && !options->all)
            throw CLI::RequiredError("PATH|NUMBER, --mask or --all");
    });
    parser->footer(Tr(
        "Status: 0 when every document was read and written, 1 when one could not be read, a target "
        "found no document or nothing was written, 2 for a usage error. Objects left out are named on standard error "
        "and, in a GeoPackage, in its table skipped."));
    return {parser, [options] { return RunGis(*options); }};
}

} // namespace cli
