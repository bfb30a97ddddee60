#pragma once
// How command-line arguments become the engine's inputs.

#include <string>
#include <vector>

namespace cli {

inline constexpr char StdinArgument[] = "-";

// The arguments as one list text for the engine (entries on lines of their own); an argument "-"
// stands for the whole of standard input, which the engine splits at commas and line breaks.
std::u16string ListText(const std::vector<std::string>& arguments);
// The arguments as paths; "-" stands for the paths on standard input, one a line or NUL-separated.
std::vector<std::u16string> PathArguments(const std::vector<std::string>& arguments);
// The path made absolute against the current folder, so the engine never sees a relative path.
std::u16string AbsolutePath(const std::u16string& path);

} // namespace cli
