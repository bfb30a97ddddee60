// landex history and landex diff: what happened to an object across its stored documents, in plain words.
#include "app/StoredName.h"
#include "app/content/ContentReader.h"
#include "app/history/ChangeText.h"
#include "app/history/ObjectHistory.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Json.h"
#include "cli/SetupError.h"
#include "cli/Translation.h"
#include "platform/FileServices.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace cli {

namespace {

namespace content = landex::app::content;
namespace history = landex::app::history;

history::Language MessageLanguage()
{
    // The Russian catalogue translates this marker; any other language reads English.
    return std::string(Tr("language:en")) == "language:ru" ? history::Language::Russian : history::Language::English;
}

// The stylesheet is fetched once and copied into the lambda, so the reader works after this
// function returns and uses the same stylesheet for every document.
history::ContentReader Reader()
{
    const auto stylesheet = content::ContentStylesheet(platform::ProgramFolder() + u"/");
    return [stylesheet](const std::u16string& path, const std::string& object) {
        return content::ReadContent(path, stylesheet, {.object = object});
    };
}

std::string Json(std::string_view text)
{
    return JsonString(platform::FromUtf8(text));
}

// Writes a number through JsonObject, so it gets the same digits and the same null as any other
// member, then cuts the value out. For 12.5 the object is {"n":12.5}, ten characters: skipping the
// five before the value and dropping the closing brace leaves substr(5, 4), which is 12.5.
std::string JsonNumber(const std::optional<double>& value)
{
    JsonObject object;
    object.AddNumber("n", value);
    const auto text = object.Text();
    return text.substr(5, text.size() - 6);
}

// One change as a JSON object: field, kind, old, new, delta and, where they apply, the rest.
std::string ChangeJson(const history::Change& change, history::Language language)
{
    // Each side is a JSON number when the change has one and a string otherwise, decided
    // separately, so old and new may differ in type.
    const auto oldValue = change.oldNumber ? JsonNumber(change.oldNumber) : Json(change.oldValue);
    const auto newValue = change.newNumber ? JsonNumber(change.newNumber) : Json(change.newValue);
    std::string text = "{\"field\":" + Json(history::FieldKey(change.field)) +
                       ",\"kind\":" + Json(history::KindKey(change.kind)) + ",\"old\":" + oldValue +
                       ",\"new\":" + newValue + ",\"delta\":" + JsonNumber(change.delta);
    // From percent to largest_shift a member is left out when it has no value, unlike delta, which
    // is written for every change and is null when absent.
    if (change.percent)
        text += ",\"percent\":" + JsonNumber(change.percent);
    if (!change.valueDate.empty())
        text += ",\"value_date\":" + Json(change.valueDate);
    if (change.differenceArea)
        text += ",\"difference_area\":" + JsonNumber(change.differenceArea);
    if (change.largestShift)
        text += ",\"largest_shift\":" + JsonNumber(change.largestShift);
    return text + ",\"text\":" + Json(history::ChangeText(change, language)) + "}";
}

std::string ChangesJson(const std::vector<history::Change>& changes, history::Language language)
{
    std::string text = "[";
    // The opening bracket alone is one character, so a longer text means an element is already
    // there and needs a comma; an empty list gives [].
    for (const auto& change : changes)
        text += (text.size() > 1 ? "," : "") + ChangeJson(change, language);
    return text + "]";
}

void ReportUnreadable(const history::ObjectHistory& found)
{
    for (const auto& [path, reason] : found.unreadable)
        PrintError(path + u": " + reason);
}

struct HistoryOptions
{
    std::string number;
    bool json = false;
};

int RunHistory(const HistoryOptions& options)
{
    const auto engine = BindEngine();
    RequireBase(*engine);
    const auto language = MessageLanguage();
    const auto found = history::HistoryOf(engine->GetDirectory().ToU16(), platform::FromUtf8(options.number), Reader());
    // Told before the check for no entries, so a document that could not be read is named even
    // when nothing else was found.
    ReportUnreadable(found);
    if (found.entries.empty()) {
        PrintError(Tr("%1: no stored document describes this object", {platform::FromUtf8(options.number)}));
        return ExitFailed;
    }
    for (const auto& entry : found.entries) {
        const auto& document = entry.document;
        if (options.json) {
            // The kind is written in English whatever the language, so scripts can match it; the
            // text inside each change follows the user's language.
            std::cout << "{\"path\":" << JsonString(entry.path) << ",\"date\":" << Json(document.date)
                      << ",\"kind\":" << Json(history::KindText(document.kind, history::Language::English))
                      << ",\"certification\":" << Json(document.number)
                      << ",\"changes\":" << ChangesJson(entry.changes, language) << "}\n";
            continue;
        }
        PrintLine(platform::FromUtf8(history::DateText(document.date, language) + " " +
                                     history::KindText(document.kind, language) + ": ") +
                  ForTerminal(entry.path));
        for (const auto& change : entry.changes)
            PrintLine(u"    " + ForTerminal(platform::FromUtf8(history::ChangeText(change, language))));
    }
    // One unreadable document makes the status a failure even though the others were listed.
    return found.unreadable.empty() ? ExitOk : ExitFailed;
}

struct DiffOptions
{
    std::vector<std::string> targets;
    bool json = false;
};

// Two stored paths, or a number whose two newest documents are compared; the object is the number's.
struct DiffPair
{
    content::Document older;
    content::Document newer;
    std::string number;
};

DiffPair PairOf(IDataBase& engine, const DiffOptions& options, const history::ContentReader& read)
{
    // The order given on the command line decides which is older; dates are not compared. The
    // object's number is taken from the second path.
    if (options.targets.size() == 2) {
        std::vector<std::u16string> paths;
        for (const auto& target : options.targets) {
            const auto path = AbsolutePath(platform::FromUtf8(target));
            // Checked before reading, so a mistyped path ends in a SetupError that quotes the
            // target as the user typed it.
            if (!platform::FileExists(path))
                throw SetupError(Tr("%1: no such stored document", {platform::FromUtf8(target)}));
            paths.push_back(path);
        }
        return {read(paths[0], {}), read(paths[1], {}), history::ModelNumber(landex::app::DocumentNumber(paths[1]))};
    }
    const auto number = platform::FromUtf8(options.targets.front());
    // Not const, because the two documents are moved out of it below. The first entry is used as
    // the older one, so NewestPairOf must return them in that order.
    auto found = history::NewestPairOf(engine.GetDirectory().ToU16(), number, read);
    ReportUnreadable(found);
    if (found.entries.size() < 2)
        throw SetupError(Tr("%1: fewer than two stored documents describe this object", {number}));
    return {std::move(found.entries[0].document), std::move(found.entries[1].document), history::ModelNumber(number)};
}

int RunDiff(const DiffOptions& options)
{
    // CLI11 accepts any number of values for a vector option, so the upper limit is enforced here,
    // before the engine is bound.
    if (options.targets.empty() || options.targets.size() > 2)
        throw SetupError(Tr("diff takes two stored documents or one cadastral number"));
    const auto engine = BindEngine();
    RequireBase(*engine);
    const auto pair = PairOf(*engine, options, Reader());
    const auto& older = pair.older;
    const auto& newer = pair.newer;
    // Only an object missing from both documents is an error; one found in a single document still
    // goes to Compare.
    if (!history::FindObject(older, pair.number) && !history::FindObject(newer, pair.number))
        throw SetupError(Tr("%1: neither document describes this object", {platform::FromUtf8(pair.number)}));
    const auto language = MessageLanguage();
    bool changed = false;
    for (const auto& change : history::Compare(older, newer, pair.number)) {
        // Every entry Compare returns is printed, but only those IsChange accepts count towards
        // the status, so a run may print lines and still return ExitOk.
        changed = changed || history::IsChange(change);
        if (options.json)
            std::cout << ChangeJson(change, language) << '\n';
        else
            PrintLine(ForTerminal(platform::FromUtf8(history::ChangeText(change, language))));
    }
    return changed ? ExitFailed : ExitOk;
}

} // namespace

Command AddHistoryCommand(CLI::App& app)
{
    // CLI11 stores references to these fields and fills them while parsing, after this function
    // has returned. The lambda's copy of the pointer keeps them alive, so the returned Command
    // must be kept until parsing is over and the command has run.
    auto options = std::make_shared<HistoryOptions>();
    auto* parser = app.add_subcommand(
        "history", Tr("List every stored document that describes an object, oldest first, each with what changed "
                      "since the one before"));
    parser->add_option("NUMBER", options->number, Tr("The object's cadastral number"))->required()->type_name("");
    parser->add_flag("--json", options->json,
                     Tr("One JSON object a line per document: path, date, kind, certification and its changes"));
    parser->footer(Tr("Status: 0 when documents are listed, 1 when none describes the object, 2 for a usage "
                      "error."));
    return {parser, [options] { return RunHistory(*options); }};
}

Command AddDiffCommand(CLI::App& app)
{
    // Held the same way as in AddHistoryCommand, since the parser writes to it after this function
    // returns.
    auto options = std::make_shared<DiffOptions>();
    auto* parser = app.add_subcommand(
        "diff", Tr("Say in plain words what changed for an object between two stored documents, or between the "
                   "two newest of a cadastral number"));
    parser->add_option("TARGET", options->targets, Tr("OLD NEW: two stored .xml documents; or one cadastral number"))
        ->required()
        ->type_name("");
    parser->add_flag("--json", options->json,
                     Tr("One JSON object a line per change: field, kind, old, new, delta and its text"));
    parser->footer(Tr("Status: 0 when nothing changed, 1 when something did, 2 for a usage error or a pair that "
                      "cannot be compared."));
    return {parser, [options] { return RunDiff(*options); }};
}

} // namespace cli
