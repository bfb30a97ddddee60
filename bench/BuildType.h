#pragma once
// The bench times only optimised programs: a debug build would make every ratio say nothing.

#include <string>

// The build type the program names in its --version line ("landex 0.2.2 (RelWithDebInfo)"), or empty.
std::string BuildTypeOf(const std::string& landex);

// Raises unless the bench itself and the landex it times were built optimised; returns the build type.
std::string RequireOptimisedBuild(const std::string& landex);
