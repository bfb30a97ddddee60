#pragma once
// The help in the user's language throughout: the parser's own words, the names of the arguments and the
// headings of option groups, which the parser would otherwise print in English.

#include <CLI/CLI.hpp>

#include <string>

namespace cli {

class HelpFormatter : public CLI::Formatter
{
public:
    HelpFormatter();

    std::string make_option_name(const CLI::Option* option, bool positional) const override;
    std::string make_option_usage(const CLI::Option* option) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_expanded(const CLI::App* sub) const override;
    std::string make_description(const CLI::App* app) const override;
};

// The name of an argument (PATH, NUMBER, …) as the help shows it.
std::string ArgumentName(const std::string& name);

} // namespace cli
