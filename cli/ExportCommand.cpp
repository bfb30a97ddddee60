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
void WarnOfFailingSignatures(const landex::app::ExportResult& result)
{
    landex::signature::TrustStore trust;
    try {
        landex::app::AddConfiguredRoots(trust, platform::ProgramFolder());
    } catch (const std::exception&) {
    }
    std::vector<std::u16string> exported;
    for (const auto& row : result.rows)
        if (row.error.empty())
            exported.push_back(row.entry);
    for (const auto& failing : landex::app::FailingSignatures(exported, trust))
        PrintError(failing.document + u": " + landex::app::ExportedFailingSignatureText +
                   landex::signature::OutcomeText(failing.result));
}

int RunExport(const ExportOptions& options)
{
    using namespace landex::app;
    const auto engine = BindEngine();
    RequireBase(*engine);
    const auto target = AbsolutePath(platform::FromUtf8(options.to));
    if (!platform::FolderExists(target))
        throw platform::Exception(target + u": " + platform::PathNotFoundText);

    // Lookup entries are exported as the browse page does, mask entries as the search page does.
    ExportRequest request;
    request.source = options.masks.empty() ? Search(*engine, SearchKind::Number, ListText(options.numbers))
                                           : Search(*engine, SearchKind::Mask, ListText(options.masks));
    const auto passedOver = request.source.Kind == SearchKind::Mask ? PassedOverFolders(*engine) : TStringDynArray{};
    PrintPassedOver(passedOver);
    request.rows.resize(request.source.Entries.size());
    std::iota(request.rows.begin(), request.rows.end(), 0);
    request.kinds = KindsOf(options);
    request.target = target;
    // Unlike the window, a failing entry does not end the run: it is reported and the next follows.
    const auto result = ExportRows(*engine, request);
    // A number that found nothing is an entry without a result: a client must not get an incomplete set
    // unawares.
    std::vector<std::u16string> missing;
    if (request.source.Kind == SearchKind::Number)
        missing = MissingEntries(SearchKind::Number, request.source.Text, engine->GetDirectory().ToU16(),
                                 request.source.Entries);
    for (const auto& line : MissingEntriesLines(SearchKind::Number, missing))
        PrintError(line);
    for (const auto& row : result.rows) {
        if (!row.error.empty())
            PrintError(row.entry + u": " + row.error);
        else if (!options.quiet)
            PrintLine(std::u16string(ExportedText) + row.entry);
    }
    WarnOfFailingSignatures(result);
    auto summary = ExportSummaryText +
                   platform::NumberText(static_cast<long long>(result.rows.size() - result.failed)) +
                   ExportSummaryFailedText + platform::NumberText(static_cast<long long>(result.failed));
    if (!missing.empty())
        summary += ExportSummaryMissingText + platform::NumberText(static_cast<long long>(missing.size()));
    PrintLine(summary + u".");
    // As with grep, a selection that finds nothing fails.
    return result.failed == 0 && missing.empty() && passedOver.empty() && !result.rows.empty() ? ExitOk : ExitFailed;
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
