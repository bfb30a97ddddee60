/*
 * Lets a timing run start only when both the bench, by its compiled-in build type, and landex, by
 * what it prints for --version, are of an optimised CMake type.
 */
#include "bench/BuildType.h"

#include "bench/Process.h"

#include <stdexcept>

namespace {

bool Optimised(const std::string& type)
{
    return type == "Release" || type == "RelWithDebInfo" || type == "MinSizeRel";
}

} // namespace

std::string BuildTypeOf(const std::string& landex)
{
    TCommand version;
    version.Stages = {{landex, "--version"}};
    version.CaptureOutput = true;
    const std::string line = RunCommand(version).Text;
    // The last brackets count: in "landex 0.2.2 (RelWithDebInfo)" they stand at 13 and 28, which
    // leaves 14 characters from 14.
    const auto open = line.rfind('(');
    const auto close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return {};
    return line.substr(open + 1, close - open - 1);
}

std::string RequireOptimisedBuild(const std::string& landex)
{
    if (!Optimised(LANDEX_BUILD_TYPE))
        throw std::runtime_error(std::string("the bench was built as '") + LANDEX_BUILD_TYPE +
                                 "': build it with -DCMAKE_BUILD_TYPE=Release or RelWithDebInfo");
    const std::string type = BuildTypeOf(landex);
    // An empty type, from a line without brackets, is refused here too.
    if (!Optimised(type))
        throw std::runtime_error(landex + " is a '" + type + "' build: only an optimised build is timed");
    return type;
}
