/*
 * Turns the parser's exceptions into translated messages: the exception's type picks the kind,
 * then the names are cut out of its English text. This leans on CLI11's wording, and text that
 * fits no known pattern is passed on unchanged. Unknown commands are found separately, from the
 * raw arguments.
 */
#include "cli/UsageErrors.h"

#include "cli/HelpFormatter.h"
#include "cli/Translation.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string_view>

namespace cli {

namespace {

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    // The size test has to come first: the unsigned difference would wrap for a shorter text and
    // substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::u16string Between(std::string_view text, std::string_view open, std::string_view close)
{
    const auto begin = text.find(open);
    // The search starts after open, so an earlier close is not taken; the 0 only avoids adding to
    // npos, as a missing open gives an empty result below.
    const auto end = text.find(close, begin == std::string_view::npos ? 0 : begin + open.size());
    if (begin == std::string_view::npos || end == std::string_view::npos)
        return {};
    return platform::FromUtf8(std::string(text.substr(begin + open.size(), end - begin - open.size())));
}

std::u16string RequiredMessage(std::string_view text)
{
    if (text == "A subcommand is required")
        return platform::FromUtf8(Tr("a command is required"));
    // Must precede the general test, since this wording can end in " is required" too. That ending
    // means none was given; a longer one, that too many were.
    if (StartsWith(text, "Exactly 1 option from ["))
        return EndsWith(text, "] is required") ? Tr("one of %1 is required", {Between(text, "[", "]")})
                                               : Tr("only one of %1 may be given", {Between(text, "[", "]")});
    // 12 is the length of " is required", so "--to is required" leaves "--to".
    if (EndsWith(text, " is required"))
        return Tr("%1 is required", {platform::FromUtf8(ArgumentName(std::string(text.substr(0, text.size() - 12))))});
    return platform::FromUtf8(std::string(text));
}

} // namespace

std::u16string UsageMessage(const CLI::ParseError& error)
{
    const std::string_view text = error.what();
    if (dynamic_cast<const CLI::RequiredError*>(&error))
        return RequiredMessage(text);
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        const auto colon = text.find(": ");
        if (colon != std::string_view::npos)
            return Tr("unexpected argument: %1", {platform::FromUtf8(std::string(text.substr(colon + 2)))});
    }
    if (dynamic_cast<const CLI::ExcludesError*>(&error)) {
        // 10 is the length of " excludes ": "--csv excludes --xlsx" gives "--csv" and "--xlsx".
        const auto excludes = text.find(" excludes ");
        if (excludes != std::string_view::npos)
            return Tr("%1 cannot be given with %2", {platform::FromUtf8(std::string(text.substr(0, excludes))),
                                                     platform::FromUtf8(std::string(text.substr(excludes + 10)))});
    }
    // The option's name stands before the colon, as in "--to: 1 required FILE missing".
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && EndsWith(text, " missing")) {
        const auto colon = text.find(": ");
        if (colon != std::string_view::npos)
            return Tr("%1 needs a value", {platform::FromUtf8(std::string(text.substr(0, colon)))});
    }
    return platform::FromUtf8(std::string(text));
}

std::u16string UnknownCommandMessage(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& commands)
{
    const auto first = std::find_if(arguments.begin(), arguments.end(),
                                    [](const std::string& argument) { return !StartsWith(argument, "-"); });
    // An empty result means there is nothing to report: no argument without a leading dash, or one
    // that names a real command.
    if (first == arguments.end() || std::find(commands.begin(), commands.end(), *first) != commands.end())
        return {};
    std::u16string names;
    for (const auto& command : commands)
        names += (names.empty() ? u"" : u", ") + platform::FromUtf8(command);
    return Tr("unknown command '%1'; the commands are: %2", {platform::FromUtf8(*first), names});
}

} // namespace cli
