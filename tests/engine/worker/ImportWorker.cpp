// Imports the given archives in turn, without end, into the base named by the program folder's ini; the
// crash-safety test kills it at arbitrary points. One line on standard output per finished import.
#include "engine/DataBase.Classes.h"
#include "platform/Text.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <archive>...\n", argv[0]);
        return 2;
    }
    try {
        IDataBasePtr engine(new TDataBase(platform::FromUtf8(argv[1])));
        for (unsigned long i = 0;; ++i) {
            engine->LoadZip(platform::FromUtf8(argv[2 + i % static_cast<unsigned long>(argc - 2)]), nullptr);
            std::printf("%lu\n", i);
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
