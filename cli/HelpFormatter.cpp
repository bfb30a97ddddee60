/*
 * Takes the English help text that CLI11's own formatter builds and edits it into translated text.
 * The constructor swaps the fixed labels, while each override calls the base class first and then
 * replaces known argument names or set phrases in what comes back. A word or phrase that is not
 * recognised passes through unchanged.
 */
#include "cli/HelpFormatter.h"

#include "cli/Translation.h"

namespace cli {

namespace {

// The names the commands give their arguments, so that gettext finds them.
const char* const ArgumentNames[] = {"PATH", "NUMBER", "MASK", "TARGET", "DIR", "N", "M"};

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that itself contains `from` is
    // not replaced again. `from` must not be empty.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// "PATH|NUMBER ..." with each name translated.
std::string TranslatedNames(const std::string& text)
{
    std::string shown;
    std::string word;
    const auto flush = [&] {
        shown += ArgumentName(word);
        word.clear();
    };
    for (const char c : text) {
        // Whole runs of capitals and underscores are looked up, so the N that begins NUMBER is not
        // taken for the argument N.
        if ((c >= 'A' && c <= 'Z') || c == '_') {
            word += c;
            continue;
        }
        flush();
        shown += c;
    }
    flush();
    return shown;
}

} // namespace

std::string ArgumentName(const std::string& name)
{
    for (const auto* known : ArgumentNames)
        if (name == known)
            return Tr(known);
    return name;
}

HelpFormatter::HelpFormatter()
{
    label("Usage", Tr("Usage"));
    label("OPTIONS", Tr("OPTIONS"));
    label("SUBCOMMAND", Tr("COMMAND"));
    label("Positionals", Tr("Positionals"));
    label("REQUIRED", Tr("REQUIRED"));
    label("Excludes", Tr("Excludes"));
    for (const auto* name : ArgumentNames)
        label(name, Tr(name));
}

std::string HelpFormatter::make_option_name(const CLI::Option* option, bool positional) const
{
    const auto name = CLI::Formatter::make_option_name(option, positional);
    // An option's own name, such as --json, is what the user must type and stays as it is; only a
    // positional's name is translated.
    return positional ? TranslatedNames(name) : name;
}

std::string HelpFormatter::make_option_usage(const CLI::Option* option) const
{
    return TranslatedNames(CLI::Formatter::make_option_usage(option));
}

// What an option excludes or needs may be an argument, named as the help names it.
std::string HelpFormatter::make_option_opts(const CLI::Option* option) const
{
    return TranslatedNames(CLI::Formatter::make_option_opts(option));
}

// An option group is shown by its heading alone.
std::string HelpFormatter::make_expanded(const CLI::App* sub) const
{
    // CLI11 keeps option groups as nameless subcommands, and only their bracketed heading is
    // rewritten.
    auto text = CLI::Formatter::make_expanded(sub);
    if (sub->get_name().empty())
        text = Replaced(text, "[Option Group: " + sub->get_group() + "]", sub->get_group() + ":");
    return text;
}

std::string HelpFormatter::make_description(const CLI::App* app) const
{
    return Replaced(CLI::Formatter::make_description(app), "[Exactly 1 of the following options is required]",
                    std::string("[") + Tr("exactly one of these is required") + "]");
}

} // namespace cli
