// landex find and landex search: the number lookup and the mask search, one found path per line.
#include "app/InformationReport.h"
#include "app/SearchList.h"
#include "app/SearchStream.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/JsonLines.h"
#include "cli/Translation.h"
#include "platform/FileServices.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace cli {

namespace {

struct SearchOptions
{
    std::vector<std::string> terms;
    bool nul = false;
    bool json = false;
};

// A found document comes with what its information line says; a folder with its path only.
void PrintFound(IDataBase& engine, const std::u16string& entry)
{
    Record record;
    record.path = entry;
    record.outcome = u"found";
    if (!platform::FolderExists(entry)) {
        const auto information = landex::app::ReportPath(engine, entry);
        if (information.described)
            TakeInformation(record, information);
    }
    PrintRecord(record);
}

// An empty list is passed on as it is: the engine then lists the top level of the base, as the
// window's browse page opens. As with grep, finding nothing fails; the entries of a list that found nothing
// while others did are named on standard error, and so is a lookup's every number that found nothing (a
// mask that finds nothing is told by the empty output alone). Paths are printed as they are found, none held.
int RunSearch(landex::app::SearchKind kind, const SearchOptions& options)
{
    const auto engine = BindEngine();
    RequireBase(*engine);
    const auto list = ListText(options.terms);
    landex::app::MissingEntryTracker tracker(kind, list, engine->GetDirectory().ToU16());
    size_t count = 0;
    landex::app::StreamSearch(*engine, kind, list, [&](std::u16string&& entry) {
        ++count;
        tracker.Note(entry);
        if (options.json)
            PrintFound(*engine, entry);
        else
            PrintListed(entry, options.nul);
    });
    // Told after the paths, which the walk prints as it goes; the rest of the base is still listed.
    const auto passedOver =
        kind == landex::app::SearchKind::Mask ? landex::app::PassedOverFolders(*engine) : TStringDynArray{};
    PrintPassedOver(passedOver);
    if (!passedOver.empty() || (count == 0 && kind != landex::app::SearchKind::Number))
        return ExitFailed;
    const auto missing = tracker.Missing();
    if (missing.empty())
        return count == 0 ? ExitFailed : ExitOk;
    for (const auto& line : landex::app::MissingEntriesLines(kind, missing))
        PrintError(line);
    if (options.json)
        for (const auto& entry : missing)
            PrintRecord({{}, {}, {}, {}, u"not found", {{"query", entry}}});
    return ExitFailed;
}

Command AddSearch(CLI::App& app, const char* name, const std::string& description, const char* termName,
                  const std::string& termDescription, landex::app::SearchKind kind)
{
    auto options = std::make_shared<SearchOptions>();
    auto* parser = app.add_subcommand(name, description);
    parser->add_option(termName, options->terms, termDescription)->type_name("");
    auto* nul =
        parser->add_flag("-0,--null", options->nul, Tr("End each path with NUL instead of a line feed (for xargs -0)"));
    parser
        ->add_flag("--json", options->json,
                   Tr("Print one JSON object a line per entry found, with the number, date and certification of "
                      "a document"))
        ->excludes(nul);
    return {parser, [options, kind] { return RunSearch(kind, *options); }};
}

} // namespace

Command AddFindCommand(CLI::App& app)
{
    return AddSearch(app, "find", Tr("List what the base holds under cadastral numbers"), "NUMBER",
                     Tr("A cadastral number such as 36:20:0000000:12, or a comma/line separated list; - reads the "
                        "list from standard input; none lists the top level of the base"),
                     landex::app::SearchKind::Number);
}

Command AddSearchCommand(CLI::App& app)
{
    return AddSearch(app, "search", Tr("Find stored documents by masks such as \"36 1*\""), "MASK",
                     Tr("A mask such as \"36 20 00*\", or a comma/line separated list; - reads the list from "
                        "standard input; none lists the top level of the base"),
                     landex::app::SearchKind::Mask);
}

} // namespace cli
