// landex export: the found entries of a lookup or mask search copied into a folder.
#include "app/Messages.h"
#include "app/ResultList.h"
#include "app/RowExport.h"
#include "app/SearchList.h"
#include "app/SignatureRoots.h"
#include "app/SignatureWarnings.h"
#include "app/Texts.h"
#include "app/signature/Description.h"
#include "app/signature/TrustStore.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Texts.h"
#include "cli/Translation.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace cli {

namespace {

struct ExportOptions
{
    std::string to;
    bool xml = false;
    bool zip = false;
    std::vector<std::string> numbers;
    std::vector<std::string> masks;
    bool quiet = false;
};

// Neither flag means both kinds.
TItemKinds KindsOf(const ExportOptions& options)
{
    const bool both = !options.xml && !options.zip;
    return landex::app::KindsOf(options.xml || both, options.zip || both);
}

// A copy goes out as asked, as a script expects, but a document whose signature does not hold is named.
void AddConfiguredTrust(landex::signature::TrustStore& trust)
{
    try {
        landex::app::AddConfiguredRoots(trust, platform::ProgramFolder());
    } catch (const std::exception&) {
    }
}

void WarnOfFailingSignatures(const std::vector<landex::app::FailingSignature>& failing)
{
    for (const auto& document : failing)
        PrintError(document.document + u": " + landex::app::ExportedFailingSignatureText +
                   landex::signature::OutcomeText(document.result));
}

void PrintRow(const landex::app::RowExport& row, bool quiet)
{
    if (!row.error.empty())
        PrintError(row.entry + u": " + row.error);
    else if (!quiet)
        PrintListed(std::u16string(ExportedText) + row.entry);
}

std::u16string SummaryOf(const landex::app::ExportResult& result, size_t missing)
{
    using namespace landex::app;
    auto summary = ExportSummaryText + platform::NumberText(static_cast<long long>(result.entries - result.failed)) +
                   ExportSummaryFailedText + platform::NumberText(static_cast<long long>(result.failed));
    if (missing != 0)
        summary += ExportSummaryMissingText + platform::NumberText(static_cast<long long>(missing));
    return summary + u".";
}

// A number that found nothing is an entry without a result: a client must not get an incomplete set unawares.
int ExportLookup(IDataBase& engine, const ExportOptions& options, const std::u16string& target)
{
    using namespace landex::app;
    ExportRequest request;
    request.source = Search(engine, SearchKind::Number, ListText(options.numbers));
    request.rows.resize(request.source.Entries.size());
    std::iota(request.rows.begin(), request.rows.end(), 0);
    request.kinds = KindsOf(options);
    request.target = target;
    // Unlike the window, a failing entry does not end the run: it is reported and the next follows.
    const auto result = ExportRows(engine, request);
    const auto missing =
        MissingEntries(SearchKind::Number, request.source.Text, engine.GetDirectory().ToU16(), request.source.Entries);
    for (const auto& line : MissingEntriesLines(SearchKind::Number, missing))
        PrintError(line);
    std::vector<std::u16string> exported;
    for (const auto& row : result.rows) {
        PrintRow(row, options.quiet);
        if (row.error.empty())
            exported.push_back(row.entry);
    }
    landex::signature::TrustStore trust;
    AddConfiguredTrust(trust);
    WarnOfFailingSignatures(FailingSignatures(exported, trust));
    PrintLine(SummaryOf(result, missing.size()));
    return result.failed == 0 && missing.empty() && result.entries != 0 ? ExitOk : ExitFailed;
}

// Each entry goes out as the walk finds it, so an export of the whole base holds no list of it; the folders
// passed over are told after the rows, as the search tells them.
int ExportMasks(IDataBase& engine, const ExportOptions& options, const std::u16string& target)
{
    using namespace landex::app;
    landex::signature::TrustStore trust;
    AddConfiguredTrust(trust);
    std::vector<FailingSignature> failing;
    const auto result = ExportFound(engine, ListText(options.masks), KindsOf(options), target, [&](RowExport&& row) {
        PrintRow(row, options.quiet);
        if (row.error.empty())
            for (auto& document : FailingSignatures({row.entry}, trust))
                failing.push_back(std::move(document));
    });
    const auto passedOver = PassedOverFolders(engine);
    PrintPassedOver(passedOver);
    WarnOfFailingSignatures(failing);
    PrintLine(SummaryOf(result, 0));
    return result.failed == 0 && passedOver.empty() && result.entries != 0 ? ExitOk : ExitFailed;
}

// Lookup entries are exported as the browse page does, mask entries as the search page does. As with grep,
// a selection that finds nothing fails.
int RunExport(const ExportOptions& options)
{
    const auto engine = BindEngine();
    RequireBase(*engine);
    const auto target = AbsolutePath(platform::FromUtf8(options.to));
    if (!platform::FolderExists(target))
        throw platform::Exception(target + u": " + platform::PathNotFoundText);
    return options.masks.empty() ? ExportLookup(*engine, options, target) : ExportMasks(*engine, options, target);
}

} // namespace

Command AddExportCommand(CLI::App& app)
{
    auto options = std::make_shared<ExportOptions>();
    auto* parser = app.add_subcommand("export", Tr("Copy found documents into a folder"));
    parser->add_option("--to", options->to, Tr("The existing folder that receives the copies"))
        ->type_name("DIR")
        ->required();
    parser->add_flag("--xml", options->xml, Tr("Copy the XML documents (with --zip: both; neither: both)"));
    parser->add_flag("--zip", options->zip, Tr("Copy the ZIP archives (with --xml: both; neither: both)"));
    parser->add_flag("-q,--quiet", options->quiet, Tr("Print only the summary line (failures are still told)"));
    auto* selection = parser->add_option_group(Tr("Selection"), Tr("What to export"));
    selection
        ->add_option("--number", options->numbers,
                     Tr("Export what the lookup of these numbers lists: folders with their documents and archives "
                        "at every level, by the kinds given; listed files as they are, whatever their kind"))
        ->type_name("N");
    selection->add_option("--mask", options->masks, Tr("Export the documents these masks find"))->type_name("M");
    selection->require_option(1);
    return {parser, [options] { return RunExport(*options); }};
}

} // namespace cli
