// landex stale: the numbers whose newest stored document is older than an age, one a line, ready to be
// ordered again.
#include "app/history/Dates.h"
#include "app/history/Stale.h"
#include "app/signature/StoredDocuments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Json.h"
#include "cli/SetupError.h"
#include "cli/Translation.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace cli {

namespace {

namespace history = landex::app::history;

struct StaleOptions
{
    // Empty when --days is not given, which keeps an explicit --days 0 apart from falling back to
    // the setting.
    std::optional<int> days;
    std::string mask;
    std::string asOf; // yyyy-mm-dd; today when empty
    bool json = false;
};

// yyyy-mm-dd as yyyymmdd; raises a usage error for anything else.
int DateArgument(const std::string& text)
{
    // Zero is the mark of text that is no date, so it can't be passed on as a day; "2024-03-05"
    // gives 20240305.
    const int date = history::IsoDateNumber(text);
    if (date == 0)
        throw SetupError(Tr("%1: not a date of the form YYYY-MM-DD", {platform::FromUtf8(text)}));
    return date;
}

// The day and the age are settled before the engine is bound, so a malformed --as-of ends the run
// without touching the base. The documents are then gathered, reduced to stale numbers and printed
// one a line.
int RunStale(const StaleOptions& options)
{
    const int today = options.asOf.empty() ? history::Today() : DateArgument(options.asOf);
    const int days = options.days ? *options.days : history::StaleAfterDays(platform::ProgramFolder());
    const auto engine = BindEngine();
    RequireBase(*engine);
    std::vector<std::u16string> documents;
    // An empty mask stands for no mask, so --mask "" also takes the whole base.
    if (options.mask.empty()) {
        documents = landex::signature::AllDocuments(*engine);
    } else {
        engine->FindByMaskList(platform::FromUtf8(options.mask));
        documents = landex::signature::DocumentsOf(engine->GetFinedItems());
    }
    // Reduces the documents to one entry per stale number, with its newest document, that
    // document's date and its age in days counted up to today.
    const auto stale = history::StaleNumbers(documents, today, days);
    for (const auto& entry : stale) {
        if (!options.json) {
            PrintLine(entry.number);
            continue;
        }
        JsonObject record;
        record.Add("number", entry.number)
            .Add("path", entry.newest)
            .Add("date", platform::FromUtf8(history::IsoDate(entry.date)));
        record.AddNumber("age_days", entry.ageDays);
        std::cout << record.Text() << '\n';
    }
    // Finding nothing stale is the failing status, as is a mask that finds no documents, so a
    // script can tell from the status whether there is something to order.
    return stale.empty() ? ExitFailed : ExitOk;
}

} // namespace

Command AddStaleCommand(CLI::App& app)
{
    // Shared with the returned command, because the parser writes into the fields after this
    // function has ended.
    auto options = std::make_shared<StaleOptions>();
    auto* parser = app.add_subcommand(
        "stale", Tr("List the cadastral numbers whose newest stored document is older than an age, one a line, "
                    "to be ordered again"));
    // The check lets 0 through and refuses a negative age as a usage error.
    parser
        ->add_option("--days", options->days,
                     Tr("The age in days (the StaleAfterDays setting of Landex.ini when not given, 30 by default)"))
        ->type_name(Tr("DAYS"))
        ->check(CLI::NonNegativeNumber);
    parser->add_option("--mask", options->mask, Tr("Only the documents a mask such as \"36 20*\" finds"))
        ->type_name(Tr("MASK"));
    parser->add_option("--as-of", options->asOf, Tr("Count the age up to this day instead of today (YYYY-MM-DD)"))
        ->type_name(Tr("DATE"));
    parser->add_flag("--json", options->json,
                     Tr("One JSON object a line: number, path of the newest document, its date and age_days"));
    parser->footer(Tr("Status: 0 when some number is listed, 1 when none is, 2 for a usage error."));
    return {parser, [options] { return RunStale(*options); }};
}

} // namespace cli
