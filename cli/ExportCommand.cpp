// landex export: the found entries of a lookup or mask search copied into a folder.
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Texts.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <memory>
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
};

// The engine's kind set only grows through AddKind, and a kind once added stays for the engine's
// life; every run binds a fresh engine, so the kinds in force are exactly those given here.
void AddKinds(IDataBase& engine, const ExportOptions& options)
{
    const bool both = !options.xml && !options.zip;
    if (options.xml || both)
        engine.AddKind(dbiXML);
    if (options.zip || both)
        engine.AddKind(dbiZIP);
}

int RunExport(const ExportOptions& options)
{
    const auto engine = BindEngine();
    const auto target = AbsolutePath(platform::FromUtf8(options.to));
    if (!platform::FolderExists(target))
        throw platform::Exception(target + u": " + platform::PathNotFoundText);
    engine->SetDestDirectory(target);
    AddKinds(*engine, options);

    // Lookup entries are exported as the browse page does, mask entries as the search page does.
    const bool byMask = !options.masks.empty();
    if (byMask)
        engine->FindByMaskList(ListText(options.masks));
    else
        engine->FindbyNumList(ListText(options.numbers));

    const auto entries = engine->GetFinedItems();
    std::size_t failed = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Unlike the window, a failing entry does not end the run: it is reported and the next follows.
        try {
            const auto index = static_cast<int32_t>(i);
            if (byMask)
                engine->UpLoadMask(index, true);
            else
                engine->UpLoad(index, true);
            PrintLine(std::u16string(ExportedText) + entries[i]);
        } catch (const std::exception& error) {
            PrintError(entries[i] + u": " + platform::FromUtf8(error.what()));
            ++failed;
        }
    }
    PrintLine(std::u16string(ExportSummaryText) + platform::NumberText(entries.size() - failed) +
              std::u16string(ExportSummaryFailedText) + platform::NumberText(failed) + u".");
    return failed == 0 ? ExitOk : ExitFailed;
}

} // namespace

Command AddExportCommand(CLI::App& app)
{
    auto options = std::make_shared<ExportOptions>();
    auto* parser = app.add_subcommand("export", "Copy found documents into a folder");
    parser->add_option("--to", options->to, "The existing folder that receives the copies")
        ->type_name("DIR")
        ->required();
    parser->add_flag("--xml", options->xml, "Copy the XML documents (with --zip: both; neither: both)");
    parser->add_flag("--zip", options->zip, "Copy the ZIP archives (with --xml: both; neither: both)");
    auto* selection = parser->add_option_group("Selection", "What to export");
    selection
        ->add_option("--number", options->numbers,
                     "Export what the lookup of these numbers lists: folders with their documents and archives at "
                     "every level, by the kinds given; listed files as they are, whatever their kind")
        ->type_name("N");
    selection->add_option("--mask", options->masks, "Export the documents these masks find")->type_name("M");
    selection->require_option(1);
    return {parser, [options] { return RunExport(*options); }};
}

} // namespace cli
