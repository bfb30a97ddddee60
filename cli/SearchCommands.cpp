// landex find and landex search: the number lookup and the mask search, one found path per line.
#include "app/SearchList.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"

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
};

using SearchOperation = void (IDataBase::*)(const std::u16string&);

// An empty list is passed on as it is: the engine then lists the top level of the base, as the
// window's browse page opens. The entries that found nothing are named on standard error.
int RunSearch(SearchOperation search, landex::app::SearchKind kind, const SearchOptions& options)
{
    const auto engine = BindEngine();
    const auto list = ListText(options.terms);
    ((*engine).*search)(list);
    const auto found = engine->GetFinedItems();
    for (const auto& entry : found)
        PrintLine(entry, options.nul);
    const auto missing = landex::app::MissingEntries(kind, list, engine->GetDirectory().ToU16(), found);
    if (!missing.empty())
        PrintError(landex::app::MissingEntriesText(missing));
    return ExitOk;
}

Command AddSearch(CLI::App& app, const char* name, const char* description, const char* termName,
                  const char* termDescription, SearchOperation search, landex::app::SearchKind kind)
{
    auto options = std::make_shared<SearchOptions>();
    auto* parser = app.add_subcommand(name, description);
    parser->add_option(termName, options->terms, termDescription)->type_name("");
    parser->add_flag("-0,--null", options->nul, "End each path with NUL instead of a line feed (for xargs -0)");
    return {parser, [options, search, kind] { return RunSearch(search, kind, *options); }};
}

} // namespace

Command AddFindCommand(CLI::App& app)
{
    return AddSearch(app, "find", "List what the base holds under cadastral numbers", "NUMBER",
                     "A cadastral number such as 36:20:0000000:12, or a comma/line separated list; - reads the "
                     "list from standard input; none lists the top level of the base",
                     &IDataBase::FindbyNumList, landex::app::SearchKind::Number);
}

Command AddSearchCommand(CLI::App& app)
{
    return AddSearch(app, "search", "Find stored documents by masks such as \"36 1*\"", "MASK",
                     "A mask such as \"36 20 00*\", or a comma/line separated list; - reads the list from "
                     "standard input; none lists the top level of the base",
                     &IDataBase::FindByMaskList, landex::app::SearchKind::Mask);
}

} // namespace cli
