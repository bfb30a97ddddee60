// landex card: the card of each stored document, as XHTML or as text for a terminal.
#include "app/Card.h"
#include "app/CardText.h"
#include "app/SignatureRoots.h"
#include "app/gis/ContourSketch.h"
#include "app/history/Dates.h"
#include "app/history/Freshness.h"
#include "app/history/Stale.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Translation.h"
#include "platform/SystemFolders.h"
#include "platform/Terminal.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cli {

namespace {

struct CardOptions
{
    std::vector<std::string> documents;
    bool html = false;
    bool text = false;
};

// A cadastral number names documents; anything else (an existing file, a path) is a document itself.
bool IsNumber(const std::string& argument)
{
    // For example 72:17:0201001:45 has a colon and no slash, so it is a number unless the current
    // folder holds a file of that name; ./72:17:0201001:45 has a slash and is a path. The
    // error_code form of exists reports a failure as false instead of throwing.
    std::error_code ec;
    return argument != StdinArgument && argument.find(':') != std::string::npos &&
           argument.find('/') == std::string::npos && !std::filesystem::exists(argument, ec);
}

// The terminal's width when standard output is one, else $COLUMNS, else 80.
size_t TextWidth()
{
    if (const auto columns = platform::IsTerminal(stdout) ? platform::TerminalColumns(stdout) : 0; columns > 0)
        return columns;
    // atoi gives 0 for text that is not a number, so COLUMNS=abc, 0 or -5 falls through to 80.
    if (const char* columns = std::getenv("COLUMNS"); columns && std::atoi(columns) > 0)
        return static_cast<size_t>(std::atoi(columns));
    return 80;
}

// Shows the documents in the order given. A document that fails is reported and remembered in
// FStatus, and the loop goes on to the next one.
class CardRun
{
public:
    explicit CardRun(const CardOptions& options)
        : FOptions(options), FStylesheet(landex::app::CardStylesheet(platform::ProgramFolder())),
          FStaleAfterDays(landex::app::history::StaleAfterDays(platform::ProgramFolder()))
    {
    }

    int Run()
    {
        for (const auto& argument : FOptions.documents) {
            if (IsNumber(argument)) {
                if (const auto document = DocumentOf(platform::FromUtf8(argument)))
                    Print(*document);
                continue;
            }
            // Arguments are expanded one at a time so that numbers and paths keep their order on
            // the command line; - may give many paths.
            for (const auto& path : PathArguments({argument}))
                Print(path);
        }
        return FStatus;
    }

private:
    // A terminal is shown the text layout; a file or a pipe gets XHTML unless --text is given.
    bool AsText() const { return FOptions.text || (!FOptions.html && platform::IsTerminal(stdout)); }

    // The latest stored document of the number; naming the others' count on standard error.
    std::optional<std::u16string> DocumentOf(const std::u16string& number)
    {
        // The engine is bound at the first number, so a run over paths alone neither binds it nor
        // checks the base folder. A SetupError raised here is outside the try in Print and ends
        // the whole run.
        if (!FEngine) {
            FEngine = BindEngine();
            RequireBase(*FEngine);
        }
        FEngine->FindbyNumList(number);
        // GetFinedItems reads the result of the lookup just made, so it must follow FindbyNumList
        // on the same engine.
        const auto documents = landex::app::DocumentsLatestFirst(FEngine->GetFinedItems());
        if (documents.empty()) {
            PrintError(Tr("%1: no document found", {number}));
            FStatus = ExitFailed;
            return std::nullopt;
        }
        if (documents.size() > 1)
            PrintError(Tr("%1: %2 documents, the latest by date is taken: %3",
                          {number, platform::FromUtf8(std::to_string(documents.size())), documents.front()}));
        return documents.front();
    }

    void Print(const std::u16string& document)
    {
        try {
            const auto checked = landex::app::CardSignatureOf(document, platform::ProgramFolder());
            // A terminal's text has no drawing: the sketch's coordinates only.
            const std::string card = landex::app::gis::CardWithSketch(
                landex::app::MakeCard(document, FStylesheet,
                                      {.signature = checked.line,
                                       .freshness = landex::app::history::FreshnessLine(
                                           document, landex::app::history::Today(), FStaleAfterDays),
                                       .verdict = checked.verdict}),
                landex::app::gis::StoredDocumentSketch(document, platform::ProgramFolder(), !AsText()));
            if (AsText()) {
                std::u16string text = landex::app::CardText(card, TextWidth());
                // The loop below prints whatever follows the last line feed as a line too, so a
                // final one would add an empty line: "a\nb\n" is cut to "a\nb" and gives two
                // lines.
                if (!text.empty() && text.back() == u'\n')
                    text.pop_back();
                if (FPrinted)
                    PrintLine(u"");
                // Line by line, so that a terminal is shown the card's own line breaks and only the control
                // characters within a line escaped.
                for (std::size_t start = 0;;) {
                    const auto end = text.find(u'\n', start);
                    // On the last line end is npos, and npos - start is still at least the rest of
                    // the text, so substr stops at its end.
                    PrintLine(std::u16string_view(text).substr(start, end - start));
                    if (end == std::u16string::npos)
                        break;
                    start = end + 1;
                }
            } else {
                // XHTML goes out as it is, without the escaping PrintLine does, even when --html
                // sends it to a terminal.
                std::fwrite(card.data(), 1, card.size(), stdout);
                std::fputc('\n', stdout);
            }
            // Set after a card is out, so a document that failed first leaves no blank line before
            // the next card.
            FPrinted = true;
        } catch (const std::exception& error) {
            PrintError(document + u": " + platform::FromUtf8(error.what()));
            FStatus = ExitFailed;
        }
    }

    // Held by reference: the options must outlive the run, which the shared pointer in the
    // command's closure ensures.
    const CardOptions& FOptions;
    const std::u16string FStylesheet;
    const int FStaleAfterDays;
    IDataBasePtr FEngine;
    // Never set back to ExitOk, so one failure marks the run however many cards follow.
    int FStatus = ExitOk;
    bool FPrinted = false;
};

} // namespace

Command AddCardCommand(CLI::App& app)
{
    // The parser writes into these fields after this function has returned. The closure holds the
    // one lasting shared pointer, so the returned Command must be kept until parsing is done.
    auto options = std::make_shared<CardOptions>();
    auto* parser = app.add_subcommand("card", Tr("Show the card of stored documents: what a person reads them for"));
    parser
        ->add_option("PATH|NUMBER", options->documents,
                     Tr("A stored .xml document, or a cadastral number (its latest document by date is taken); - "
                        "reads paths from standard input, one a line or NUL-separated"))
        ->type_name("")
        ->required();
    auto* html = parser->add_flag("--html", options->html,
                                  Tr("Write the card as XHTML (the default when standard output is not a terminal)"));
    parser
        ->add_flag("--text", options->text,
                   Tr("Write the card as plain text laid out for a terminal (the default on a terminal)"))
        ->excludes(html);
    return {parser, [options] { return CardRun(*options).Run(); }};
}

} // namespace cli
