// landex grep: stored documents found by what they say, through the user's content index of the base.
#include "app/index/BaseIndex.h"
#include "app/index/IndexTexts.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Interrupt.h"
#include "cli/Json.h"
#include "cli/Translation.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace cli {

namespace {

using namespace landex::app::index;

struct GrepOptions
{
    std::vector<std::string> words;
    // Must be a key of Fields, as RunGrep looks it up with at().
    std::string field = "any";
    bool json = false;
    bool objects = false;
    bool rescan = false;
};

// The keys must match the names the --field check accepts: at() throws for one that is missing
// here.
const std::map<std::string, Field> Fields = {{"any", Field::Any},           {"address", Field::Address},
                                             {"holder", Field::Holder},     {"use", Field::Use},
                                             {"category", Field::Category}, {"number", Field::Number}};

// Gives a value even for an empty string, where AreaText gives none for an unset area.
std::optional<std::u16string> Text(const std::string& text)
{
    return platform::FromUtf8(text);
}

std::optional<std::u16string> AreaText(const std::optional<double>& area)
{
    if (!area)
        return std::nullopt;
    std::ostringstream out;
    out << *area;
    return platform::FromUtf8(out.str());
}

JsonObject ObjectJson(const ObjectHit& object)
{
    JsonObject json;
    json.Add("number", Text(object.number))
        .Add("address", Text(object.address))
        .Add("area", AreaText(object.area))
        .Add("category", Text(object.category))
        .Add("use", Text(object.use))
        .Add("holders", Text(object.holders))
        .Add("rights", Text(object.rights))
        .AddNumber("value", object.value);
    return json;
}

// The document's fields, then its matched objects.
std::string DocumentJson(const DocumentHit& hit, const std::string& objects)
{
    JsonObject json;
    json.Add("path", hit.row.path)
        .Add("number", Text(hit.row.number))
        .Add("date", Text(hit.row.date))
        .Add("kind", std::u16string(KindText(hit.row.kind)))
        .Add("place", Text(hit.row.place))
        .Add("area", AreaText(hit.row.area))
        .Add("certificate", Text(hit.row.certificate))
        .Add("certifiedBy", Text(hit.row.certifier))
        .Add("signature", Text(hit.row.verdict))
        .Add("outcome", std::u16string(u"found"));
    // Text() ends with the closing brace, which is taken off to append the array: {"path":"a"}
    // becomes {"path":"a","objects":[...]}. The comma relies on at least one field before it.
    std::string line = json.Text();
    line.pop_back();
    return line + ",\"objects\":[" + objects + "]}";
}

// Writes the bytes directly, without the conversion, terminal escaping and flush of PrintLine.
// Callers pass a line without its line feed.
void PrintJsonLine(const std::string& line)
{
    const std::string text = line + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void PrintHit(const DocumentHit& hit, const GrepOptions& options)
{
    if (options.objects) {
        // One line per object, so a document whose hit has no objects prints nothing in this mode.
        // With --json the document's fields are repeated for each object.
        for (const auto& object : hit.objects) {
            if (options.json)
                PrintJsonLine(DocumentJson(hit, ObjectJson(object).Text()));
            else
                PrintLine(platform::FromUtf8(object.number) + u'\t' + ForTerminal(hit.row.path));
        }
        return;
    }
    if (!options.json) {
        PrintLine(ForTerminal(hit.row.path));
        return;
    }
    std::string objects;
    // The comma goes before every object but the first: two objects give {...},{...}, none leaves
    // the array empty.
    for (const auto& object : hit.objects)
        objects += (objects.empty() ? "" : ",") + ObjectJson(object).Text();
    PrintJsonLine(DocumentJson(hit, objects));
}

// As with grep, finding nothing prints nothing and fails.
int RunGrep(const GrepOptions& options)
{
    const auto engine = BindEngine();
    RequireBase(*engine);
    const auto index = OpenBaseIndex(platform::ProgramFolder(), engine->GetDirectory().ToU16());
    // Made before the refresh, which is given a pointer to its flag and may run long on a large
    // base.
    const Interrupt interrupt;
    // On standard error, so that standard output holds the hits alone.
    if (options.rescan || index->NeedsWalk())
        PrintError(platform::FromUtf8(Tr("reading the base into the content index…")));
    const auto refresh = options.rescan ? index->Rescan(&interrupt.Flag()) : index->Refresh(&interrupt.Flag());
    // Ends before the search, so hits from a half-read index are not shown as the full answer. A
    // cancelled refresh without an interrupt status still fails.
    if (const int status = interrupt.ExitStatus(); status != 0 || refresh.cancelled)
        return status != 0 ? status : ExitFailed;
    Query query{Fields.at(options.field), {}};
    for (const auto& word : options.words)
        query.words.push_back(platform::FromUtf8(word));
    const auto hits = index->Search(query);
    for (const auto& hit : hits)
        PrintHit(hit, options);
    return hits.empty() ? ExitFailed : ExitOk;
}

} // namespace

Command AddGrepCommand(CLI::App& app)
{
    // The returned closure keeps the fields alive that the parser writes into later, so the
    // Command must be kept until parsing is done.
    auto options = std::make_shared<GrepOptions>();
    auto* parser = app.add_subcommand("grep", Tr("Find stored documents by what they say, newest first"));
    parser
        ->add_option("WORDS", options->words,
                     Tr("Words that one object of a document must all begin (an address word, a holder, a "
                        "category…), or a cadastral number such as 72:17:0201001:45 that the document mentions"))
        ->type_name("")
        ->required();
    // Left out, the field keeps "any" from GrepOptions.
    parser->add_option("--field", options->field, Tr("Where the words are looked for"))
        ->type_name("FIELD")
        ->check(CLI::IsMember({"any", "address", "holder", "use", "category", "number"}));
    parser->add_flag("--json", options->json,
                     Tr("Print one JSON object a line per document found, with its matched objects"));
    parser->add_flag("--objects", options->objects, Tr("Print one line per matching object with its document"));
    parser->add_flag("--rescan", options->rescan,
                     Tr("Walk the whole base again first (documents added or removed by hand)"));
    return {parser, [options] { return RunGrep(*options); }};
}

} // namespace cli
