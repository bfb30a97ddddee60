#pragma once
// Usage errors in the user's language: the parser's English messages of the common kinds retold through
// the catalogue, any other kept as the parser words it.

#include <string>
#include <vector>

namespace CLI {
class ParseError;
}

namespace cli {

std::u16string UsageMessage(const CLI::ParseError& error);
// The command named by the first argument that is not an option, when it is not one of the commands; the
// parser would only say that a command is required.
std::u16string UnknownCommandMessage(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& commands);

} // namespace cli
