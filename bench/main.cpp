// landex_bench: prepares the bench data and prints every scenario beside the standard tool.
#include "bench/DataSet.h"
#include "bench/Operations.h"
#include "bench/Scenarios.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// The defaults quoted here are plain text and must be kept in step with main's root and documents
// and the initial values in TBenchOptions.
constexpr char Usage[] =
    "usage: landex_bench [--data FOLDER] [--documents N] [--reps R] [--slow-reps R] [--only KEY[,KEY...]]\n"
    "  --data       scratch folder of the bench data (default /tmp/landex-bench)\n"
    "  --documents  documents in the base (default 100000)\n"
    "  --reps       runs per side of a quick scenario (default 5)\n"
    "  --slow-reps  runs per side of a slow one: imports, cards, export, the window's (default 3)\n"
    "  --only       scenarios by key, separated by commas: lookup, order, mask-all, mask-district,\n"
    "               import-small, import-plan, card, card-view, export, export-all, window,\n"
    "               window-import, window-list, verify, diff, gis-plan, gis-extracts, register-plan,\n"
    "               index-build, index-word, index-number, index-base\n";

// Every child works in the scratch folder: its own temporary and configuration folders, no display.
void SetEnvironment(const TBenchLayout& layout)
{
    // setenv copies its strings, so these temporary pairs may die after the loop; programs started
    // later inherit the variables.
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"TMPDIR", layout.Root + "/tmp"},
                                      {"XDG_CONFIG_HOME", layout.Root + "/config"},
                                      {"XDG_RUNTIME_DIR", layout.Root + "/runtime"}}) {
        std::filesystem::create_directories(value);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // The XDG rules want a runtime folder open to its owner alone; this gives mode 0700 whatever
    // the umask or an earlier run left.
    std::filesystem::permissions(layout.Root + "/runtime", std::filesystem::perms::owner_all);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
}

// Does one operation in this process with the environment it inherited: neither SetEnvironment nor
// PrepareData runs on this path, so both are left to whoever starts it. A count that is no number
// makes std::stoi throw, which main turns into status 1.
int Child(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: landex_bench child OPERATION ROOT REPS WARMUP\n";
        return 2;
    }
    RunOperation(argv[2], TBenchLayout(argv[3]), std::stoi(argv[4]), std::string(argv[5]) != "0");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // Tested before the options, since the loop below would refuse "child" as unknown.
        if (argc > 1 && std::string(argv[1]) == "child")
            return Child(argc, argv);
        std::string root = "/tmp/landex-bench";
        size_t documents = 100000;
        TBenchOptions options;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            // An option given last, without its value, falls through to the else branch and ends
            // with the usage text and status 2.
            const bool hasValue = i + 1 < argc;
            if (arg == "--data" && hasValue)
                root = argv[++i];
            else if (arg == "--documents" && hasValue)
                documents = std::stoul(argv[++i]);
            else if (arg == "--reps" && hasValue)
                options.Reps = std::max(1, std::stoi(argv[++i]));
            else if (arg == "--slow-reps" && hasValue)
                options.SlowReps = std::max(1, std::stoi(argv[++i]));
            else if (arg == "--only" && hasValue)
                options.Only = argv[++i];
            else {
                std::cerr << Usage;
                return 2;
            }
        }
        // An absolute root stays valid for a process with another working folder; started in
        // /work, "x/../b" becomes "/work/b".
        const TBenchLayout layout(std::filesystem::absolute(root).lexically_normal().string());
        // Comes before PrepareData so that preparing, too, runs with the scratch folder's TMPDIR.
        SetEnvironment(layout);
        PrepareData(layout, documents);
        // What preparing left to write back would otherwise slow down every fsync of the first scenarios.
        ::sync();
        return RunScenarios(layout, options) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "landex_bench: " << error.what() << '\n';
        return 1;
    }
}
