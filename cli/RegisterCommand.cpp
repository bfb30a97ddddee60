// landex register: a table of the chosen stored documents' objects, their fields, holders and encumbrances,
// as CSV or XLSX.
#include "app/SignatureRoots.h"
#include "app/content/ContentReader.h"
#include "app/content/Register.h"
#include "app/content/Texts.h"
#include "app/signature/StoredDocuments.h"
#include "app/signature/TrustStore.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Interrupt.h"
#include "cli/Progress.h"
#include "cli/Translation.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace cli {

namespace {

namespace content = landex::app::content;
using namespace landex::signature;

struct RegisterOptions
{
    std::string to;
    bool csv = false;
    bool xlsx = false;
    std::string per = "object";
    bool noPersons = false;
    std::vector<std::string> targets;
    std::vector<std::string> masks;
    bool all = false;
};

// A target naming a file or folder stands for the documents there; any other is a cadastral number.
std::vector<std::u16string> DocumentsOfTarget(IDataBase& engine, const std::string& target)
{
    // The disk is asked first, so a target that is both an existing name and a number is taken as
    // the file or folder.
    const auto path = AbsolutePath(platform::FromUtf8(target));
    if (platform::FileExists(path) || platform::FolderExists(path))
        return DocumentsOf({path});
    return DocumentsUnder(engine, platform::FromUtf8(target));
}

// The documents of the targets, of the masks' finds, or of the whole base, each once; a target or mask that
// finds nothing is named and fails the command, the register of the others is made all the same.
std::vector<std::u16string> CollectDocuments(IDataBase& engine, const RegisterOptions& options, bool& missing)
{
    if (options.all)
        return AllDocuments(engine);
    std::vector<std::u16string> documents;
    const auto add = [&](const std::string& what, std::vector<std::u16string> found) {
        if (found.empty()) {
            PrintError(Tr("%1: no documents found", {platform::FromUtf8(what)}));
            missing = true;
        }
        documents.insert(documents.end(), found.begin(), found.end());
    };
    for (const auto& target : options.targets)
        add(target, DocumentsOfTarget(engine, target));
    for (const auto& mask : options.masks) {
        // The search leaves its finds in the engine, so they are fetched before the next mask is
        // searched.
        engine.FindByMaskList(platform::FromUtf8(mask));
        add(mask, DocumentsOf(engine.GetFinedItems()));
    }
    // add appends without looking for repeats; this last pass over the joined list merges a
    // document reached through both a target and a mask.
    return DocumentsOf(documents);
}

// A format flag wins over the file's name: --to report.xlsx --csv gives CSV. Without a flag the
// name decides, and the CSV fallback covers a name that tells no format, which the parser's
// callback already refuses.
content::RegisterOptions TableOptionsOf(const RegisterOptions& options, const std::u16string& file)
{
    content::RegisterOptions made;
    if (options.csv || options.xlsx)
        made.format = options.xlsx ? content::RegisterFormat::Xlsx : content::RegisterFormat::Csv;
    else
        made.format = content::RegisterFormatOf(file).value_or(content::RegisterFormat::Csv);
    // Any text but "right" means a row per object; the parser's check admits just these two words.
    made.table.per = options.per == "right" ? content::RowsPer::Right : content::RowsPer::Object;
    made.table.noPersons = options.noPersons;
    return made;
}

int RunRegister(const RegisterOptions& options)
{
    const auto file = AbsolutePath(platform::FromUtf8(options.to));
    const auto made = TableOptionsOf(options, file);
    const auto engine = BindEngine();
    RequireBase(*engine);
    TrustStore trust;
    landex::app::AddConfiguredRoots(trust, platform::ProgramFolder());
    bool missing = false;
    const auto documents = CollectDocuments(*engine, options, missing);
    // Returning here leaves the register's file unwritten, since MakeRegister is not reached.
    if (documents.empty()) {
        PrintError(content::RegisterNoDocumentText);
        return ExitFailed;
    }
    Progress progress(documents.size());
    // Declared outside the callbacks because cancel holds a pointer to its flag: it has to live
    // until MakeRegister returns, and is asked for its exit status after that.
    const Interrupt interrupt;
    content::RegisterCallbacks callbacks;
    callbacks.progress = [&progress](size_t done, size_t, const std::u16string& document) {
        progress.Show(done, document);
    };
    callbacks.cancel = &interrupt.Flag();
    const auto result = content::MakeRegister(documents, file, made,
                                              content::ContentStylesheet(platform::ProgramFolder()), trust, callbacks);
    // The destructor would remove the bar too, but only after the summary had been written on the
    // bar's line.
    progress.Clear();
    PrintLine(content::RegisterSummary(result, file));
    // This notice goes to standard error and does not by itself change the exit status.
    if (const auto cut = content::RegisterCutText(result); !cut.empty())
        PrintError(cut);
    // A cancelled run must not end as a success, so ExitFailed stands in when the interrupt has no
    // status of its own.
    if (result.cancelled)
        return interrupt.ExitStatus() != 0 ? interrupt.ExitStatus() : ExitFailed;
    // The register may be complete for what was found and the command still fail: two targets read
    // and a third without documents give ExitFailed.
    return missing || result.unreadable > 0 ? ExitFailed : ExitOk;
}

} // namespace

Command AddRegisterCommand(CLI::App& app)
{
    // The parser fills these fields by reference after this function has returned, so the callback
    // and the returned command each hold a share of them.
    auto options = std::make_shared<RegisterOptions>();
    auto* parser = app.add_subcommand(
        "register", Tr("Write a register of stored documents: a row per object (or per right) with its address, "
                       "area, category, permitted use, cadastral value, holders and encumbrances, as CSV or XLSX"));
    parser->add_option("--to", options->to, Tr("The register's file; .csv or .xlsx gives its format"))
        ->type_name("FILE")
        ->required();
    auto* csv = parser->add_flag("--csv", options->csv, Tr("Write CSV whatever the file's name"));
    auto* xlsx = parser->add_flag("--xlsx", options->xlsx, Tr("Write XLSX whatever the file's name"));
    // Both flags together are a usage error, so TableOptionsOf need not choose between them.
    csv->excludes(xlsx);
    parser->add_option("--per", options->per, Tr("A row per object (the default) or per right"))
        ->type_name("object|right")
        ->check(CLI::IsMember({"object", "right"}));
    parser->add_flag("--no-persons", options->noPersons,
                     Tr("Write «физическое лицо» in place of the names of private persons"));
    auto* targets = parser
                        ->add_option("TARGET", options->targets,
                                     Tr("A stored .xml document, a folder of the base, or a cadastral number "
                                        "whose documents all go into the register"))
                        ->type_name("");
    // An option bound to a vector would otherwise take the arguments after it as well. With one
    // value per --mask, in --mask "36 20*" 36:20:0000000:12 the number stays a TARGET.
    auto* masks =
        parser->add_option("--mask", options->masks, Tr("The documents a mask such as \"36 20 00*\" finds; repeatable"))
            ->type_name("MASK")
            ->allow_extra_args(false);
    auto* all = parser->add_flag("--all", options->all, Tr("Every document of the base"));
    // CollectDocuments returns the whole base before it looks at targets or masks, so naming them
    // beside --all would have no effect.
    all->excludes(targets)->excludes(masks);
    // Checks that involve several options at once, made while parsing, before the engine is bound.
    // RequiredError adds " is required" to the names given here, and RequiredMessage in
    // cli/UsageErrors.cpp takes it off again to translate the sentence.
    parser->callback([options] {
        if (options->targets.empty() && options->masks.empty() && !options->all)
            throw CLI::RequiredError("TARGET, --mask or --all");
        // --to list.txt alone is refused here, while --to list.txt --csv passes.
        if (!options->csv && !options->xlsx && !content::RegisterFormatOf(platform::FromUtf8(options->to)))
            throw CLI::ValidationError(
                "--to", Tr("the register's format is not told by the file's name: name a .csv or .xlsx file, or give "
                           "--csv or --xlsx"));
    });
    parser->footer(Tr("Status: 0 when every document named was read into the register, 1 otherwise, 2 for a usage "
                      "error."));
    return {parser, [options] { return RunRegister(*options); }};
}

} // namespace cli
