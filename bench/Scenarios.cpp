#include "bench/Scenarios.h"

#include "bench/Process.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One side of a scenario: a bench child that times itself, or a program timed from outside.
struct TSide
{
    TCommand Command;
    bool ReportsTime = false;
    std::function<void()> Before; // before every run, not timed
};

struct TScenario
{
    std::string Key;
    std::string Title;
    TSide Ours;
    TSide Theirs;
    std::string TheirsName;
    double WallGoal;
    std::optional<double> MemoryGoal;
    std::optional<TSide> Floor; // a bare parse, printed beside the standard tool
    int Reps;
    bool Warmup;
    bool ShowFsyncCost = false; // ours once more with fsync made a no-op
};

struct TMeasure
{
    double Seconds = 0;
    long PeakKiB = 0;
};

std::string Self()
{
    return fs::read_symlink("/proc/self/exe").string();
}

TSide Child(const TBenchLayout& layout, const std::string& operation, int reps, bool warmup)
{
    TSide side;
    side.Command.Stages = {{Self(), "child", operation, layout.Root, std::to_string(reps), warmup ? "1" : "0"}};
    side.Command.CaptureOutput = true;
    side.ReportsTime = true;
    return side;
}

TSide Tool(std::vector<std::vector<std::string>> stages)
{
    TSide side;
    side.Command.Stages = std::move(stages);
    return side;
}

TMeasure Measure(const TSide& side, int reps, bool warmup)
{
    if (side.ReportsTime) {
        if (side.Before)
            side.Before();
        const TRun run = RunCommand(side.Command);
        return {std::stod(run.Text), run.PeakKiB};
    }
    std::vector<double> seconds;
    long peak = 0;
    for (int i = warmup ? -1 : 0; i < reps; ++i) {
        if (side.Before)
            side.Before();
        const TRun run = RunCommand(side.Command);
        if (i >= 0)
            seconds.push_back(run.Seconds);
        peak = std::max(peak, run.PeakKiB);
    }
    return {Median(seconds), peak};
}

void Renew(const std::string& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
}

std::vector<TScenario> Scenarios(const TBenchLayout& layout, int reps)
{
    const int slow = std::max(1, std::min(reps, 3));
    std::vector<TScenario> list;

    list.push_back({"lookup",
                    "number lookup, block of 10,000 parcel folders",
                    Child(layout, "lookup", reps * 4, true),
                    Child(layout, "readdir", reps * 4, true),
                    "one readdir pass",
                    2.0,
                    {},
                    {},
                    reps,
                    false});

    list.push_back({"mask-all",
                    "mask search `*`, whole base",
                    Child(layout, "mask-all", reps, true),
                    Tool({{"find", layout.Base, "-type", "f", "-iname", "**.xml"}}),
                    "find -type f -iname '**.xml'",
                    1.0,
                    {},
                    {},
                    reps,
                    true});
    list.push_back({"mask-district",
                    "mask search `36 1*`, one district",
                    Child(layout, "mask-district", reps, true),
                    Tool({{"find", layout.Base + "/36", "-type", "f", "-iname", "36 1**.xml"}}),
                    "find -type f -iname '36 1**.xml'",
                    1.0,
                    {},
                    {},
                    reps,
                    true});

    TSide theirsImport = Tool({{"sh", layout.TheirsImport, layout.Work + "/import-theirs",
                                layout.Work + "/import-theirs-work", layout.Stylesheet}});
    theirsImport.Before = [folder = layout.Work + "/import-theirs"] { fs::remove_all(folder); };
    list.push_back({"import-small",
                    "import of 1,000 small archives",
                    Child(layout, "import-small", slow, false),
                    theirsImport,
                    "unzip -p, xsltproc, cp x3 per archive",
                    0.2,
                    {},
                    {},
                    slow,
                    false,
                    true});

    TSide theirsPlan = Tool({{"unzip", "-p", layout.PlanArchive}, {"xsltproc", layout.Stylesheet, "-"}});
    theirsPlan.Command.Output = layout.Work + "/plan-theirs.inf";
    list.push_back({"import-plan", "import of the 100 MB plan", Child(layout, "import-plan", slow, false), theirsPlan,
                    "unzip -p \\| xsltproc Landex.xsl -", 1.2, 1.0,
                    Tool({{"unzip", "-p", layout.PlanArchive}, {"xmllint", "--noout", "--stream", "-"}}), slow, false,
                    true});

    TSide theirsCard = Tool({{"xsltproc", layout.CardStylesheet, layout.PlanXml}});
    list.push_back({"card", "card of the 100 MB plan, every row (print, PDF, landex card)",
                    Child(layout, "card", slow, false), theirsCard, "xsltproc Card.xsl plan.xml", 1.0, 1.0,
                    Tool({{"xmllint", "--noout", "--stream", layout.PlanXml}}), slow, false});
    TSide theirsView = Tool({{"xsltproc", "--stringparam", "RowLimit", std::to_string(CardViewRows),
                              layout.CardStylesheet, layout.PlanXml}});
    list.push_back({"card-view",
                    "card of the 100 MB plan, first 300 rows (the window's view)",
                    Child(layout, "card-view", slow, false),
                    theirsView,
                    "xsltproc --stringparam RowLimit 300",
                    1.0,
                    {},
                    {},
                    slow,
                    false});

    TSide theirsExport = Tool({{"xargs", "-0", "cp", "-t", layout.Work + "/export-theirs", "--"}});
    theirsExport.Command.Input = layout.ExportList;
    theirsExport.Before = [folder = layout.Work + "/export-theirs"] { Renew(folder); };
    list.push_back({"export",
                    "export of a folder entry, 10,000 documents, both kinds",
                    Child(layout, "export", slow, false),
                    theirsExport,
                    "cp of the same 20,002 files",
                    1.2,
                    {},
                    {},
                    slow,
                    false,
                    true});

    const std::string window = std::string(LANDEX_BENCH_DIR) + "/landex_bench_window";
    TSide ours = Tool({{window, EngineFolder(layout, "base", layout.Base)}});
    ours.Command.TimeoutSeconds = 120;
    TSide bare = Tool({{std::string(LANDEX_BENCH_DIR) + "/landex_bench_bare_window"}});
    bare.Command.TimeoutSeconds = 120;
    list.push_back({"window",
                    "window start to the first filled browse list (offscreen)",
                    ours,
                    bare,
                    "a bare Qt window start",
                    2.0,
                    {},
                    {},
                    reps,
                    true});
    return list;
}

std::string Seconds(double s)
{
    char text[32];
    if (s < 0.01)
        std::snprintf(text, sizeof text, "%.2f ms", s * 1000);
    else
        std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}

std::string MiB(long kib)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(kib) / 1024);
    return text;
}

std::string Ratio(double ratio, double goal)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f | ≤ %.1f | %s", ratio, goal, ratio <= goal ? "yes" : "**no**");
    return text;
}

std::string CpuModel()
{
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model name", 0) == 0)
            return line.substr(line.find(':') + 2);
    return "unknown";
}

std::string Memory()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kib = 0;
    in >> key >> kib;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(kib) / (1024 * 1024));
    return text;
}

} // namespace

bool RunScenarios(const TBenchLayout& layout, const TBenchOptions& options)
{
    std::cout << "Machine: " << std::thread::hardware_concurrency() << " CPUs (nproc), " << CpuModel() << ", "
              << Memory() << " RAM\n\n"
              << "| Scenario | ours | ours peak | standard tool | theirs | theirs peak | ours/theirs | goal | met |\n"
              << "|---|---|---|---|---|---|---|---|---|\n";
    bool ok = true;
    for (const auto& scenario : Scenarios(layout, options.Reps)) {
        if (!options.Only.empty() && options.Only != scenario.Key)
            continue;
        std::cerr << "Running " << scenario.Key << " ...\n";
        try {
            const auto ours = Measure(scenario.Ours, scenario.Reps, scenario.Warmup);
            const auto theirs = Measure(scenario.Theirs, scenario.Reps, scenario.Warmup);
            std::cout << "| " << scenario.Title << " | " << Seconds(ours.Seconds) << " | " << MiB(ours.PeakKiB) << " | "
                      << scenario.TheirsName << " | " << Seconds(theirs.Seconds) << " | " << MiB(theirs.PeakKiB)
                      << " | " << Ratio(ours.Seconds / theirs.Seconds, scenario.WallGoal) << " |\n";
            if (scenario.MemoryGoal)
                std::cout << "| … peak memory | | | | | | "
                          << Ratio(static_cast<double>(ours.PeakKiB) / static_cast<double>(theirs.PeakKiB),
                                   *scenario.MemoryGoal)
                          << " |\n";
            if (scenario.ShowFsyncCost) {
                TSide noFsync = scenario.Ours;
                noFsync.Command.Environment.push_back("LD_PRELOAD=" + std::string(LANDEX_BENCH_DIR) +
                                                      "/landex_bench_nofsync.so");
                const auto fast = Measure(noFsync, scenario.Reps, scenario.Warmup);
                char ratio[32];
                std::snprintf(ratio, sizeof ratio, "%.2f", fast.Seconds / theirs.Seconds);
                std::cout << "| … ours with fsync made a no-op | " << Seconds(fast.Seconds) << " | "
                          << MiB(fast.PeakKiB) << " | | | | " << ratio << " | | |\n";
            }
            if (scenario.Floor) {
                const auto floor = Measure(*scenario.Floor, scenario.Reps, scenario.Warmup);
                char ratio[32];
                std::snprintf(ratio, sizeof ratio, "%.2f", ours.Seconds / floor.Seconds);
                std::cout << "| … bare parse, the floor | | | unzip -p \\| xmllint --noout --stream - | "
                          << Seconds(floor.Seconds) << " | " << MiB(floor.PeakKiB) << " | " << ratio << " | | |\n";
            }
        } catch (const std::exception& error) {
            ok = false;
            std::cout << "| " << scenario.Title << " | failed: " << error.what() << " | | | | | | | |\n";
        }
        std::cout.flush();
    }
    return ok;
}
