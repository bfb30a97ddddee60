#pragma once
// A command-line program's arguments in UTF-8, whatever form the system passes them in (Windows hands a
// program's main() its arguments in the ANSI code page, which loses Cyrillic names).

#include <string>
#include <vector>

namespace platform {

class ProgramArguments
{
public:
    // Also sets a console the program writes to to show UTF-8.
    ProgramArguments(int argc, char** argv);
    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    // argc of them, then a null pointer, as main() has them; valid while this object lives.
    char** Values() noexcept { return FPointers.data(); }

private:
    std::vector<std::string> FValues;
    std::vector<char*> FPointers;
};

} // namespace platform
