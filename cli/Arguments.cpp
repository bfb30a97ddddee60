/*
 * Turns command-line arguments into UTF-16 text or a list of absolute paths, reading standard
 * input wherever an argument equals StdinArgument.
 */
#include "cli/Arguments.h"

#include "platform/Text.h"

#include <filesystem>
#include <iostream>
#include <iterator>

namespace cli {

namespace {

// Standard input is read once; a second "-" finds it empty, as a shell user would expect.
std::string ReadStdin()
{
    return std::string(std::istreambuf_iterator<char>(std::cin), {});
}

} // namespace

std::u16string ListText(const std::vector<std::string>& arguments)
{
    std::u16string text;
    for (const auto& argument : arguments) {
        // Tests the text so far, not the position, so empty leading arguments add no blank lines.
        if (!text.empty())
            text += u'\n';
        text += platform::FromUtf8(argument == StdinArgument ? ReadStdin() : argument);
    }
    return text;
}

std::vector<std::u16string> PathArguments(const std::vector<std::string>& arguments)
{
    std::vector<std::u16string> paths;
    for (const auto& argument : arguments) {
        if (argument != StdinArgument) {
            paths.push_back(AbsolutePath(platform::FromUtf8(argument)));
            continue;
        }
        const auto input = ReadStdin();
        std::string path;
        // The added newline ends a last path that has no terminator. Newline and NUL both
        // separate, so "a\0b" and "a\nb" each give two paths, and blank entries are dropped.
        for (const char c : input + '\n') {
            if (c != '\n' && c != '\0') {
                path += c;
                continue;
            }
            if (!path.empty() && path.back() == '\r')
                path.pop_back();
            if (!path.empty())
                paths.push_back(AbsolutePath(platform::FromUtf8(path)));
            path.clear();
        }
    }
    return paths;
}

std::u16string AbsolutePath(const std::u16string& path)
{
    const std::filesystem::path native(platform::ToUtf8(path));
    // An empty path comes back empty instead of being resolved against the current folder.
    if (native.is_absolute() || path.empty())
        return path;
    return platform::FromUtf8(std::filesystem::absolute(native).string());
}

} // namespace cli
