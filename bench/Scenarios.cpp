#include "bench/Scenarios.h"

#include "bench/BuildType.h"
#include "bench/Display.h"
#include "bench/Process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <malloc.h>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One side of a scenario: a whole process (or pipeline) started afresh for every run.
struct TSide
{
    std::string Name;
    TCommand Command;
    std::function<void()> Before;        // before every run, not timed
    std::function<std::string()> Result; // what the run produced, compared between the sides
};

struct TScenario
{
    std::string Key;
    std::string Title;
    TSide Ours;
    std::vector<TSide> Theirs;          // the first is the anchor of the goal; the others are printed beside it
    std::optional<double> WallGoal{};   // ours over the first of Theirs; none where nothing sets one
    std::optional<double> MemoryGoal{}; // ours' peak over the bytes in MemoryBase
    double MemoryBase = 0;
    std::optional<double> FloorGoal{}; // ours over the last of Theirs, the floor
    std::optional<double> PeakGoal{};  // ours' peak over the peak of Theirs[PeakSide]
    size_t PeakSide = 0;
    int Reps;
    std::function<std::string()> Extra{}; // further lines of the table, after the runs
};

struct TSample
{
    std::vector<double> Seconds;
    long PeakKiB = 0;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a file in byte order: the sides may list in different orders.
std::string SortedLines(const std::string& path)
{
    std::istringstream in(ReadAll(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

// Every regular file below the folder, its relative path and size, in byte order.
std::string Tree(const std::string& folder)
{
    std::vector<std::string> lines;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            // The base's journal is the importer's note for the content indexes, not a stored file.
            if (entry.is_regular_file() && !fs::relative(entry.path(), folder).string().starts_with(".landex.journal/"))
                lines.push_back(fs::relative(entry.path(), folder).string() + "\t" + std::to_string(entry.file_size()));
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

void Renew(const std::string& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
}

// "path verdict" per JSON line of landex verify, in byte order, as the openssl loop prints them.
std::string Verdicts(const std::string& output)
{
    const auto field = [](const std::string& line, const std::string& name) {
        const auto start = line.find("\"" + name + "\":\"");
        if (start == std::string::npos)
            return std::string();
        const auto begin = start + name.size() + 4;
        return line.substr(begin, line.find('"', begin) - begin);
    };
    std::istringstream in(ReadAll(output));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(field(line, "path") + " " + field(line, "signature"));
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

std::string SortedText(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

// The objects' numbers of a register in CSV (its first column, the header left out), in byte order.
std::string RegisterNumbers(const std::string& csv)
{
    std::istringstream in(ReadAll(csv));
    std::vector<std::string> numbers;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
        numbers.push_back(line.substr(0, line.find(';')));
    return SortedText(numbers);
}

// The objects' numbers of the content stylesheet's output, in byte order.
std::string ContentNumbers(const std::string& xml)
{
    const std::string text = ReadAll(xml);
    std::vector<std::string> numbers;
    for (size_t at = text.find("<object "); at != std::string::npos; at = text.find("<object ", at + 1)) {
        const size_t end = text.find('>', at);
        const size_t number = text.find(" number=\"", at);
        if (number == std::string::npos || number > end)
            numbers.emplace_back();
        else
            numbers.push_back(text.substr(number + 9, text.find('"', number + 9) - number - 9));
    }
    return SortedText(numbers);
}

// "layer\tfeatures" per layer of a GIS file as ogrinfo counts them, in byte order; the table of left-out
// objects is ours alone.
std::string LayerCounts(const std::string& file)
{
    const std::string command = "ogrinfo -ro -so -al '" + file + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return "(ogrinfo did not start)";
    std::vector<std::string> lines;
    std::string layer;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        if (line.rfind("Layer name: ", 0) == 0)
            layer = line.substr(12);
        else if (line.rfind("Feature Count: ", 0) == 0 && layer != "skipped")
            lines.push_back(layer + "\t" + line.substr(15));
    }
    ::pclose(pipe);
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

TSide Side(std::string name, std::vector<std::vector<std::string>> stages)
{
    TSide side;
    side.Name = std::move(name);
    side.Command.Stages = std::move(stages);
    return side;
}

// A side whose standard output is the result, compared as a set of lines.
TSide Listing(std::string name, std::vector<std::vector<std::string>> stages, const std::string& output)
{
    TSide side = Side(std::move(name), std::move(stages));
    side.Command.Output = output;
    side.Result = [output] { return SortedLines(output); };
    return side;
}

// The files of the content indexes a cache folder holds, in bytes, over the documents of the base.
std::string IndexBytesPerDocument(const std::string& cache, const std::string& base)
{
    double bytes = 0;
    for (const auto& entry : fs::directory_iterator(cache + "/landex"))
        if (entry.path().filename().string().find(".sqlite") != std::string::npos)
            bytes += static_cast<double>(entry.file_size());
    size_t documents = 0;
    for (const auto& entry : fs::recursive_directory_iterator(base))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            ++documents;
    char text[64];
    std::snprintf(text, sizeof text, "%.0f B", documents ? bytes / static_cast<double>(documents) : 0.0);
    return text;
}

void System(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

std::string Q(const std::string& text)
{
    return "'" + text + "'";
}

// The content index: built, searched by words over real documents (too few for the goal of a hundredth of
// grep: the big base's row holds it), and searched by number over the big base
// beside grep -rlF (the same documents found) and beside a walk, which its refresh of an unchanged base spares.
// Each row keeps its index in a cache folder of its own (XDG_CACHE_HOME), so its first walk is its own.
void AddIndexScenarios(std::vector<TScenario>& list, const TBenchLayout& layout, int reps, int slow)
{
    const std::string work = layout.Work;
    // Real content: the small archives filed once, untimed, by landex import, with no index beside them.
    const std::string contentBase = work + "/index-content-base";
    const std::string onContent = ProgramFolder(layout, "index-content", contentBase) + "/landex";
    const auto fileContentBase = [contentBase, onContent, work, archives = layout.Archives] {
        if (fs::exists(contentBase + ".done"))
            return;
        fs::remove_all(contentBase);
        System("XDG_CACHE_HOME=" + Q(work + "/index-content-cache") + " " + Q(onContent) + " import --quiet " +
               Q(archives) + " >/dev/null");
        std::ofstream(contentBase + ".done") << "";
    };

    const std::string buildCache = work + "/index-build-cache";
    TSide build = Side("landex grep WORD, a fresh index: the whole base read", {{onContent, "grep", "обнинск"}});
    build.Command.Environment = {"XDG_CACHE_HOME=" + buildCache};
    build.Before = [fileContentBase, buildCache] {
        fileContentBase();
        fs::remove_all(buildCache);
    };
    const std::string importBase = work + "/index-import-base";
    TSide import =
        Side("landex import of the same 1,000 archives",
             {{ProgramFolder(layout, "index-import", importBase) + "/landex", "import", "--quiet", layout.Archives}});
    import.Command.Environment = {"XDG_CACHE_HOME=" + work + "/index-import-cache"};
    import.Before = [importBase] { fs::remove_all(importBase);
};
list.push_back({.Key = "index-build",
                .Title = "the content index of 1,000 imported small archives built (`landex grep`)",
                .Ours = build,
                .Theirs = {import},
                .WallGoal = 0.5,
                .Reps = slow,
                .Extra = [buildCache, contentBase] {
                    return "| … the index's size per document | | | | | | " +
                           IndexBytesPerDocument(buildCache, contentBase) + " | ≤ 1 KB | |\n";
                }});

// Built once, untimed; every timed run refreshes it from the journal and searches.
const auto builtIn = [](const std::string& landex, const std::string& cache, const std::string& word,
                        const std::function<void()>& before) {
    return [=] {
        if (before)
            before();
        if (fs::exists(cache + "/built"))
            return;
        fs::remove_all(cache);
        System("XDG_CACHE_HOME=" + Q(cache) + " " + Q(landex) + " grep " + Q(word) + " >/dev/null");
        std::ofstream(cache + "/built") << "";
    };
};
const std::string wordCache = work + "/index-word-cache";
TSide word = Listing("landex grep обнинск", {{onContent, "grep", "обнинск"}}, work + "/index-word-ours");
word.Command.Environment = {"XDG_CACHE_HOME=" + wordCache};
word.Before = builtIn(onContent, wordCache, "обнинск", fileContentBase);
list.push_back({.Key = "index-word",
                .Title = "an address word in 1,000 imported small archives (`landex grep`)",
                .Ours = word,
                .Theirs = {Listing("grep -rlF --include='*.xml' Обнинск",
                                   {{"grep", "-rlF", "--include=*.xml", "Обнинск", contentBase}},
                                   work + "/index-word-theirs")},
                .Reps = reps});

// The big base's documents name their numbers only; the parcel's number is quoted as its attribute is, so
// grep finds that parcel alone, as the index does.
const std::string onBase = ProgramFolder(layout, "base", layout.Base) + "/landex";
const std::string parcel = std::string(LookupNumber) + ":17";
const std::string numberCache = work + "/index-number-cache";
TSide number = Listing("landex grep NUMBER", {{onBase, "grep", parcel}}, work + "/index-number-ours");
number.Command.Environment = {"XDG_CACHE_HOME=" + numberCache};
number.Before = builtIn(onBase, numberCache, parcel, {});
list.push_back({.Key = "index-number",
                .Title = "one parcel's number in the whole base, its index refreshed (`landex grep NUMBER`)",
                .Ours = number,
                .Theirs = {Listing("grep -rlF --include='*.xml' '\"NUMBER\"'",
                                   {{"grep", "-rlF", "--include=*.xml", "\"" + parcel + "\"", layout.Base}},
                                   work + "/index-number-theirs"),
                           Side("find -type f -name '*.xml' (the walk a refresh spares)",
                                {{"find", layout.Base, "-type", "f", "-name", "*.xml"}})},
                .WallGoal = 0.01,
                .Reps = reps,
                .Extra = [numberCache, base = layout.Base] {
                    return "| … the index's size per document | | | | | | " + IndexBytesPerDocument(numberCache, base) +
                           " | ≤ 1 KB | |\n";
                }});

// The whole big base read into a fresh index. Its documents cannot be imported (they are made, not
// archived), so the per-document cost is set beside the small archives' import in the notes, not here.
const std::string baseCache = work + "/index-base-cache";
TSide whole = Listing("landex grep NUMBER, a fresh index: the whole base read", {{onBase, "grep", parcel}},
                      work + "/index-base-ours");
whole.Command.Environment = {"XDG_CACHE_HOME=" + baseCache};
whole.Before = [baseCache] { fs::remove_all(baseCache); };
list.push_back({.Key = "index-base",
                .Title = "the content index of the whole base built (`landex grep NUMBER`)",
                .Ours = whole,
                .Theirs = {Listing("grep -rlF --include='*.xml' '\"NUMBER\"'",
                                   {{"grep", "-rlF", "--include=*.xml", "\"" + parcel + "\"", layout.Base}},
                                   work + "/index-base-theirs")},
                .Reps = slow});
} // namespace

std::vector<TScenario> Scenarios(const TBenchLayout& layout, int reps, int slowReps)
{
    const int slow = std::max(1, slowReps);
    const std::string work = layout.Work;
    // landex reads the Landex.ini beside it: one program folder per base.
    const std::string onBase = ProgramFolder(layout, "base", layout.Base) + "/landex";
    std::vector<TScenario> list;

    list.push_back(
        {.Key = "lookup",
         .Title = "number lookup, block of 10,000 parcel folders (`landex find`)",
         .Ours = Listing("landex find", {{onBase, "find", LookupNumber}}, work + "/lookup-ours"),
         .Theirs = {Listing("find -maxdepth 1", {{"find", layout.LookupFolder, "-mindepth", "1", "-maxdepth", "1"}},
                            work + "/lookup-theirs")},
         .WallGoal = 1.2,
         .Reps = reps});
    list.push_back(
        {.Key = "order",
         .Title = "the same lookup in natural order, beside a natural sort",
         .Ours = Listing("landex find", {{onBase, "find", LookupNumber}}, work + "/order-ours"),
         .Theirs = {Listing("find -maxdepth 1 \\| sort -V",
                            {{"find", layout.LookupFolder, "-mindepth", "1", "-maxdepth", "1"}, {"sort", "-V"}},
                            work + "/order-theirs")},
         .WallGoal = 1.2,
         .Reps = reps});
    list.push_back(
        {.Key = "mask-all",
         .Title = "mask search `*`, whole base (`landex search`)",
         .Ours = Listing("landex search", {{onBase, "search", "*"}}, work + "/mask-all-ours"),
         .Theirs = {Listing("fdfind -u -e xml", {{"fdfind", "-u", "-t", "f", "-e", "xml", ".", layout.Base}},
                            work + "/mask-all-fd"),
                    Listing("find -type f -iname '*.xml'", {{"find", layout.Base, "-type", "f", "-iname", "*.xml"}},
                            work + "/mask-all-find")},
         .WallGoal = 1.0,
         .PeakGoal = 2.0,
         .Reps = reps});
    list.push_back(
        {.Key = "mask-district",
         .Title = "mask search `36 1*`, one district",
         .Ours = Listing("landex search", {{onBase, "search", "36 1*"}}, work + "/mask-district-ours"),
         // The same folders on every side: those of the district's municipalities the mask names.
         .Theirs = {Listing("find '36/36 1'* -type f -iname '36 1*.xml' (the same folders)",
                            {{"sh", "-c", "exec find \"$0\"/36/'36 1'* -type f -iname '36 1*.xml'", layout.Base}},
                            work + "/mask-district-find"),
                    Listing("fdfind -u -g '36 1*.xml' '36/36 1'* (the same folders)",
                            {{"sh", "-c", "exec fdfind -u -t f -g '36 1*.xml' \"$0\"/36/'36 1'*", layout.Base}},
                            work + "/mask-district-fd"),
                    Listing("find 36 -type f -iname '36 1*.xml' (the whole district)",
                            {{"find", layout.Base + "/36", "-type", "f", "-iname", "36 1*.xml"}},
                            work + "/mask-district-all")},
         .WallGoal = 1.0,
         .Reps = reps});

    const std::string smallOurs = work + "/import-ours";
    TSide importOurs = Side(
        "landex import", {{ProgramFolder(layout, "import-small", smallOurs) + "/landex", "import", layout.Archives}});
    importOurs.Before = [smallOurs] { fs::remove_all(smallOurs); };
    importOurs.Result = [smallOurs] { return Tree(smallOurs); };
    const std::string smallTheirs = work + "/import-theirs";
    TSide importTheirs =
        Side("unzip -p, one xsltproc, cp and sync per file",
             {{"sh", layout.TheirsImport, smallTheirs, work + "/import-theirs-work", layout.Stylesheet}});
    importTheirs.Before = [smallTheirs] { fs::remove_all(smallTheirs); };
    importTheirs.Result = [smallTheirs] { return Tree(smallTheirs); };
    list.push_back({.Key = "import-small",
                    .Title = "import of 1,000 small archives",
                    .Ours = importOurs,
                    .Theirs = {importTheirs},
                    .WallGoal = 0.2,
                    .Reps = slow});

    const std::string planOurs = work + "/plan-ours";
    TSide planImport = Side(
        "landex import", {{ProgramFolder(layout, "import-plan", planOurs) + "/landex", "import", layout.PlanArchive}});
    planImport.Before = [planOurs] { fs::remove_all(planOurs); };
    planImport.Result = [planOurs] {
        for (const auto& entry : fs::recursive_directory_iterator(planOurs))
            if (entry.path().extension() == ".inf")
                return ReadAll(entry.path().string());
        return std::string("(no .inf stored)");
    };
    TSide planTheirs = Side("unzip -p \\| xsltproc Landex.xsl -",
                            {{"unzip", "-p", layout.PlanArchive}, {"xsltproc", layout.Stylesheet, "-"}});
    planTheirs.Command.Output = work + "/plan-theirs.inf";
    planTheirs.Result = [output = planTheirs.Command.Output] { return ReadAll(output); };
    TSide planFloor =
        Side("xmllint --noout --stream plan.xml (the floor)", {{"xmllint", "--noout", "--stream", layout.PlanXml}});
    list.push_back({.Key = "import-plan",
                    .Title = "import of the 100 MB plan",
                    .Ours = planImport,
                    .Theirs = {planTheirs, planFloor},
                    .WallGoal = 1.2,
                    .MemoryGoal = 2.0,
                    .MemoryBase = static_cast<double>(fs::file_size(layout.PlanXml)),
                    .FloorGoal = 1.5,
                    .Reps = slow});

    TSide cardOurs = Side("landex card --html", {{onBase, "card", "--html", layout.PlanXml}});
    cardOurs.Command.Output = work + "/card-ours.html";
    TSide cardTheirs = Side("xsltproc Card.xsl plan.xml", {{"xsltproc", layout.CardStylesheet, layout.PlanXml}});
    cardTheirs.Command.Output = work + "/card-theirs.html";
    TSide cardFloor =
        Side("xmllint --noout --stream plan.xml (the floor)", {{"xmllint", "--noout", "--stream", layout.PlanXml}});
    list.push_back({.Key = "card",
                    .Title = "card of the 100 MB plan, every row",
                    .Ours = cardOurs,
                    .Theirs = {cardTheirs, cardFloor},
                    .WallGoal = 1.0,
                    .Reps = slow});

    // The window's view of the card has no command of its own: a bench program makes it as the window does,
    // timed as a whole process like every other row.
    TSide viewOurs = Side("the window's card view (bench program)",
                          {{fs::read_symlink("/proc/self/exe").string(), "child", "card-view", layout.Root, "1", "0"}});
    TSide viewTheirs = Side("xsltproc --stringparam RowLimit 300",
                            {{"xsltproc", "--stringparam", "RowLimit", std::to_string(CardViewRows),
                              layout.CardStylesheet, layout.PlanXml}});
    list.push_back({.Key = "card-view",
                    .Title = "card of the 100 MB plan, first 300 rows (the window's view)",
                    .Ours = viewOurs,
                    .Theirs = {viewTheirs},
                    .WallGoal = 1.0,
                    .Reps = slow});

    const std::string exportOurs = work + "/export-ours";
    TSide exportSide =
        Side("landex export --mask", {{onBase, "export", "--to", exportOurs, "--mask", "36 20 0000001*"}});
    exportSide.Before = [exportOurs] { Renew(exportOurs); };
    exportSide.Result = [exportOurs] { return Tree(exportOurs); };
    const std::string exportTheirs = work + "/export-theirs";
    TSide exportCp = Side("find \\| cp of the same 20,002 files",
                          {{"find", layout.LookupFolder, "-type", "f", "(", "-name", "*.xml", "-o", "-name", "*.zip",
                            ")", "-exec", "cp", "-t", exportTheirs, "--", "{}", "+"}});
    exportCp.Before = [exportTheirs] { Renew(exportTheirs); };
    exportCp.Result = [exportTheirs] { return Tree(exportTheirs); };
    list.push_back({.Key = "export",
                    .Title = "export of 10,000 documents, both kinds",
                    .Ours = exportSide,
                    .Theirs = {exportCp},
                    .WallGoal = 1.1,
                    .Reps = slow});

    // The whole base exported into one folder, XML only: the time beside `find | cp` of the same files, the
    // peak beside fd's walk of the whole base (the same paths, nothing copied), as the search's is. One timed run
    // a side (at 1,000,000 documents a run copies about 4 GB), after the warming round: without it the first
    // side reads the base from the disk and the others from the cache.
    const std::string exportAllOurs = work + "/export-all-ours";
    TSide exportAll = Side("landex export --xml --mask '*'",
                           {{onBase, "export", "--quiet", "--xml", "--to", exportAllOurs, "--mask", "*"}});
    exportAll.Before = [exportAllOurs] { Renew(exportAllOurs); };
    exportAll.Result = [exportAllOurs] { return Tree(exportAllOurs); };
    const std::string exportAllTheirs = work + "/export-all-theirs";
    TSide exportAllCp =
        Side("find -iname '*.xml' \\| cp of the same files", {{"find", layout.Base, "-type", "f", "-iname", "*.xml",
                                                               "-exec", "cp", "-t", exportAllTheirs, "--", "{}", "+"}});
    exportAllCp.Before = [exportAllTheirs] { Renew(exportAllTheirs); };
    exportAllCp.Result = [exportAllTheirs] { return Tree(exportAllTheirs); };
    TSide exportAllFd =
        Side("fdfind -u -e xml (the walk alone)", {{"fdfind", "-u", "-t", "f", "-e", "xml", ".", layout.Base}});
    exportAllFd.Command.Output = work + "/export-all-fd";
    list.push_back({.Key = "export-all",
                    .Title = "export of the whole base, XML only",
                    .Ours = exportAll,
                    .Theirs = {exportAllCp, exportAllFd},
                    .WallGoal = 1.1,
                    .PeakGoal = 2.0,
                    .PeakSide = 1,
                    .Reps = 1});

    const std::string window = std::string(LANDEX_BENCH_DIR) + "/landex_bench_window";
    // The window rows draw on an X server as on a desktop.
    const auto x = XvfbEnvironment();
    TSide windowOurs = Side("LandexView's start", {{window, ProgramFolder(layout, "base", layout.Base)}});
    windowOurs.Command.TimeoutSeconds = 120;
    windowOurs.Command.Environment = x;
    TSide bare = Side("a bare Qt window start", {{std::string(LANDEX_BENCH_DIR) + "/landex_bench_bare_window"}});
    bare.Command.TimeoutSeconds = 120;
    bare.Command.Environment = x;
    list.push_back({.Key = "window",
                    .Title = "window start to the first filled browse list (Xvfb)",
                    .Ours = windowOurs,
                    .Theirs = {bare},
                    .WallGoal = 2.0,
                    .Reps = reps});

    // The window's folder import (the batch on its worker thread) beside landex import of the same archives,
    // each into a fresh base; both must file the same tree.
    const std::string windowRun = std::string(LANDEX_BENCH_DIR) + "/landex_bench_window_run";
    const std::string windowBase = work + "/window-import-base";
    TSide windowImport =
        Side("LandexView's folder import",
             {{windowRun, ProgramFolder(layout, "window-import", windowBase), "import", layout.Archives}});
    windowImport.Command.TimeoutSeconds = 600;
    windowImport.Command.Environment = x;
    windowImport.Before = [windowBase] { fs::remove_all(windowBase); };
    windowImport.Result = [windowBase] { return Tree(windowBase); };
    const std::string cliBase = work + "/window-import-cli-base";
    TSide cliImport =
        Side("landex import of the same folder",
             {{ProgramFolder(layout, "window-import-cli", cliBase) + "/landex", "import", layout.Archives}});
    cliImport.Before = [cliBase] { fs::remove_all(cliBase); };
    cliImport.Result = [cliBase] { return Tree(cliBase); };
    list.push_back({.Key = "window-import",
                    .Title = "the window's import of 1,000 small archives (Xvfb, a folder)",
                    .Ours = windowImport,
                    .Theirs = {cliImport},
                    .WallGoal = 1.2,
                    .Reps = slow});

    // The search list filled with every document of the base beside landex search of the same mask: the
    // difference is what the list costs (goal: 100,000 rows within 0.5 s and 100 MiB of the window's start).
    TSide windowList = Side("LandexView's search list, mask *",
                            {{windowRun, ProgramFolder(layout, "base", layout.Base), "search", "*"}});
    windowList.Command.TimeoutSeconds = 300;
    windowList.Command.Environment = x;
    list.push_back({.Key = "window-list",
                    .Title = "the window's search list filled with the whole base (Xvfb)",
                    .Ours = windowList,
                    .Theirs = {Side("landex search '*'", {{onBase, "search", "*"}})},
                    .WallGoal = 1.5,
                    .Reps = slow});

    // Ours exits 1 for the altered documents, which is its answer, not a failure of the run.
    const std::string onSigned = ProgramFolder(layout, "signed", layout.SignedBase) + "/landex";
    TSide verifyOurs =
        Side("landex verify --all --json",
             {{"sh", "-c", "\"$0\" verify --all --json --ca \"$1\"; [ $? -le 1 ]", onSigned, layout.RootCertificate}});
    verifyOurs.Command.Output = work + "/verify-ours";
    verifyOurs.Result = [output = verifyOurs.Command.Output] { return Verdicts(output); };
    list.push_back({.Key = "verify",
                    .Title = "signature check of 1,000 signed documents (GOST, one in ten altered)",
                    .Ours = verifyOurs,
                    .Theirs = {Listing("openssl cms -verify per document",
                                       {{"sh", layout.TheirsVerify, layout.RootCertificate, layout.SignedBase,
                                         work + "/verify-theirs-work"}},
                                       work + "/verify-theirs")},
                    .WallGoal = 0.1,
                    .Reps = slow});

    // One object's two newest documents compared, in a base whose block's plan lists 10,000 parcels: the
    // history reads the plan too. Beside it, a text diff of the two extracts and the plan's parse alone.
    // Ours exits 1 because something changed, which is its answer.
    const std::string onHistory = ProgramFolder(layout, "history", layout.HistoryBase) + "/landex";
    TSide diffOurs = Side("landex diff NUMBER",
                          {{"sh", "-c", "\"$0\" diff \"$1\" >/dev/null; [ $? -eq 1 ]", onHistory, HistoryNumber}});
    TSide diffText = Side("xmllint --format of both \\| diff",
                          {{"sh", "-c",
                            "xmllint --format \"$0\" >\"$2/a\" && xmllint --format \"$1\" >\"$2/b\"; "
                            "diff \"$2/a\" \"$2/b\" >/dev/null; [ $? -eq 1 ]",
                            layout.HistoryOld, layout.HistoryNew, work}});
    TSide diffFloor = Side(
        "xmllint --noout --stream of the block's plan (the floor)",
        {{"sh", "-c", "exec xmllint --noout --stream \"$0\"/47/'47 20'/'47 20 0835002'/*.xml", layout.HistoryBase}});
    list.push_back({.Key = "diff",
                    .Title = "what changed for one parcel, its block's plan listing 10,000 (`landex diff NUMBER`)",
                    .Ours = diffOurs,
                    .Theirs = {diffText, diffFloor},
                    .Reps = reps});

    // The contours to a GeoPackage beside the floor of the same work done by the standard tools: the documents
    // parsed by xmllint's stream reader, then ogr2ogr writing the same features (one GeoJSON a layer, made once
    // by ours, untimed) into a GeoPackage. Both must hold the same layers with the same counts.
    const auto gisRow = [&](const std::string& key, const std::string& title, const std::string& landex,
                            const std::vector<std::string>& targets, const std::string& parse,
                            const std::string& parseName) {
        const std::string ours = work + "/" + key + "-ours.gpkg";
        std::vector<std::string> command{landex, "gis", "--to", ours};
        command.insert(command.end(), targets.begin(), targets.end());
        TSide oursSide = Side("landex gis --to " + key + ".gpkg", {command});
        oursSide.Before = [ours] { fs::remove(ours); };
        oursSide.Result = [ours] { return LayerCounts(ours); };
        const std::string features = work + "/" + key + "-features";
        const std::string theirs = work + "/" + key + "-theirs.gpkg";
        TSide floor = Side(parseName + ", then ogr2ogr of the same features from GeoJSON",
                           {{"sh", "-c",
                             parse + " || exit 1; rm -f \"$2\"; "
                                     "for f in \"$1\"/*.geojson; do "
                                     "if [ -f \"$2\" ]; then ogr2ogr -update \"$2\" \"$f\" || exit 1; "
                                     "else ogr2ogr -f GPKG \"$2\" \"$f\" || exit 1; fi; done",
                             targets.front(), features, theirs}});
        floor.Before = [features, command] {
            if (fs::exists(features + "/.done"))
                return;
            Renew(features);
            std::string geojson = "'" + command[0] + "' gis --format geojson --to '" + features + "'";
            for (size_t i = 4; i < command.size(); ++i)
                geojson += " '" + command[i] + "'";
            if (std::system((geojson + " >/dev/null 2>&1").c_str()) != 0)
                throw std::runtime_error("the features could not be written as GeoJSON");
            std::ofstream(features + "/.done") << "";
        };
        floor.Result = [theirs] { return LayerCounts(theirs); };
        return TScenario{
            .Key = key, .Title = title, .Ours = oursSide, .Theirs = {floor}, .WallGoal = 1.5, .Reps = slow};
    };
    TScenario gisPlan =
        gisRow("gis-plan", "the 100 MB plan's contours to a GeoPackage (`landex gis`)", onBase, {layout.PlanXml},
               "xmllint --noout --stream \"$0\"", "xmllint --noout --stream plan.xml");
    gisPlan.MemoryGoal = 2.0;
    gisPlan.MemoryBase = static_cast<double>(fs::file_size(layout.PlanXml));
    list.push_back(gisPlan);
    list.push_back(gisRow("gis-extracts", "10,000 extracts' contours to a GeoPackage (`landex gis FOLDER`)",
                          ProgramFolder(layout, "gis", layout.GisBase) + "/landex", {layout.GisBase},
                          "find \"$0\" -name '*.xml' -exec xmllint --noout --stream {} +",
                          "xmllint --noout --stream of each extract (find -exec … +)"));

    // A register of the plan's objects beside the same stylesheet run by xsltproc on the whole tree (the
    // mapping, without the table and its file) and the parse alone; both list the same objects.
    const std::string registerOurs = work + "/register-plan.csv";
    TSide registerSide =
        Side("landex register --to plan.csv", {{onBase, "register", "--to", registerOurs, layout.PlanXml}});
    registerSide.Result = [registerOurs] { return RegisterNumbers(registerOurs); };
    TSide registerXslt = Side("xsltproc --param Contours 0 content/Content.xsl plan.xml",
                              {{"xsltproc", "--param", "Contours", "0",
                                std::string(LANDEX_PROGRAM_DIR) + "/content/Content.xsl", layout.PlanXml}});
    registerXslt.Command.Output = work + "/register-plan-theirs.xml";
    registerXslt.Result = [output = registerXslt.Command.Output] { return ContentNumbers(output); };
    TSide registerFloor =
        Side("xmllint --noout --stream plan.xml (the floor)", {{"xmllint", "--noout", "--stream", layout.PlanXml}});
    list.push_back({.Key = "register-plan",
                    .Title = "a register of the 100 MB plan's objects (`landex register`)",
                    .Ours = registerSide,
                    .Theirs = {registerXslt, registerFloor},
                    .WallGoal = 1.0,
                    .MemoryGoal = 2.0,
                    .MemoryBase = static_cast<double>(fs::file_size(layout.PlanXml)),
                    .Reps = slow});

    // A register of 10,000 stored extracts beside a shell loop of xsltproc with the same stylesheet over the
    // same files, each file a process as a script would run it; both list the same objects.
    const std::string onGis = ProgramFolder(layout, "gis", layout.GisBase) + "/landex";
    const std::string extractsOurs = work + "/register-extracts.csv";
    TSide extractsSide =
        Side("landex register --to extracts.csv FOLDER", {{onGis, "register", "--to", extractsOurs, layout.GisBase}});
    extractsSide.Result = [extractsOurs] { return RegisterNumbers(extractsOurs); };
    TSide extractsXslt =
        Side("xsltproc --param Contours 0 content/Content.xsl of each extract (a shell loop)",
             {{"sh", "-c",
               "find \"$0\" -name '*.xml' -exec sh -c "
               "'s=$0; for f; do xsltproc --param Contours 0 \"$s\" \"$f\" || exit 1; done' \"$1\" {} +",
               layout.GisBase, std::string(LANDEX_PROGRAM_DIR) + "/content/Content.xsl"}});
    extractsXslt.Command.Output = work + "/register-extracts-theirs.xml";
    extractsXslt.Result = [output = extractsXslt.Command.Output] { return ContentNumbers(output); };
    list.push_back({.Key = "register-extracts",
                    .Title = "a register of 10,000 stored extracts (`landex register FOLDER`)",
                    .Ours = extractsSide,
                    .Theirs = {extractsXslt},
                    .WallGoal = 0.1,
                    .Reps = slow});

    AddIndexScenarios(list, layout, reps, slow);

    // Further rows are added here the same way: ours as the shipped program, the
    // standard tool beside it, and a Result on both sides when they make the same thing.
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

std::string Spread(const TSample& sample)
{
    const auto [low, high] = std::minmax_element(sample.Seconds.begin(), sample.Seconds.end());
    return Seconds(Median(sample.Seconds)) + " (" + Seconds(*low) + "–" + Seconds(*high) + ")";
}

std::string MiB(long kib)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(kib) / 1024);
    return text;
}

std::string Ratio(double ratio, std::optional<double> goal)
{
    // Small ratios and goals (a hundredth) keep their digits.
    char ratioText[32];
    std::snprintf(ratioText, sizeof ratioText, ratio < 0.1 ? "%.3f" : "%.2f", ratio);
    char text[96];
    if (goal)
        std::snprintf(text, sizeof text, *goal < 0.1 ? "%s | ≤ %.2f | %s" : "%s | ≤ %.1f | %s", ratioText, *goal,
                      ratio <= *goal ? "yes" : "**no**");
    else
        std::snprintf(text, sizeof text, "%s | | ", ratioText);
    return text;
}

std::string FirstOf(const std::string& file, const std::string& key)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0)
            return line.substr(line.find(':') + 2);
    return "unknown";
}

std::string Machine(const TBenchLayout& layout)
{
    utsname system{};
    ::uname(&system);
    struct statfs st
    {
    };
    ::statfs(layout.Root.c_str(), &st);
    char fsType[32];
    std::snprintf(fsType, sizeof fsType, "0x%lx", static_cast<unsigned long>(st.f_type));
    const std::string type = st.f_type == 0xEF53 ? "ext4" : st.f_type == 0x01021994 ? "tmpfs" : fsType;
    double load[3] = {};
    ::getloadavg(load, 3);
    char loadText[64];
    std::snprintf(loadText, sizeof loadText, "%.1f %.1f %.1f", load[0], load[1], load[2]);
    char memory[32];
    std::snprintf(memory, sizeof memory, "%.1f GiB", std::stod(FirstOf("/proc/meminfo", "MemTotal")) / (1 << 20));
    return std::to_string(std::thread::hardware_concurrency()) + " CPUs (" + FirstOf("/proc/cpuinfo", "model name") +
           "), " + memory + " RAM; " + system.sysname + " " + system.release + "; data on " + type +
           "; load average at the start " + loadText;
}

void Run(TSide& side, TSample& sample, bool keep)
{
    if (side.Before)
        side.Before();
    const TRun run = RunCommand(side.Command);
    if (keep)
        sample.Seconds.push_back(run.Seconds);
    sample.PeakKiB = std::max(sample.PeakKiB, run.PeakKiB);
}

// Ours, theirs, ours, … each a fresh process; one untimed round first warms the caches for both alike.
void Measure(TScenario& scenario, TSample& ours, std::vector<TSample>& theirs)
{
    theirs.assign(scenario.Theirs.size(), {});
    for (int round = -1; round < scenario.Reps; ++round) {
        Run(scenario.Ours, ours, round >= 0);
        for (size_t i = 0; i < scenario.Theirs.size(); ++i)
            Run(scenario.Theirs[i], theirs[i], round >= 0);
    }
}

// The sides that make the same thing must have made the same thing.
void CompareResults(const TScenario& scenario)
{
    if (!scenario.Ours.Result)
        return;
    const std::string ours = scenario.Ours.Result();
    for (const auto& side : scenario.Theirs)
        if (side.Result && side.Result() != ours)
            throw std::runtime_error("outputs differ: " + scenario.Ours.Name + " and " + side.Name);
}

// Whether the key is one of the comma-separated keys in only (every key when only is empty).
bool Chosen(const std::string& only, const std::string& key)
{
    if (only.empty())
        return true;
    std::istringstream keys(only);
    for (std::string one; std::getline(keys, one, ',');)
        if (one == key)
            return true;
    return false;
}

} // namespace

bool RunScenarios(const TBenchLayout& layout, const TBenchOptions& options)
{
    const std::string build = RequireOptimisedBuild(ProgramFolder(layout, "base", layout.Base) + "/landex");
    std::cout << "Machine: " << Machine(layout) << "\n\nBuild: " << build << "\n\n"
              << "| Scenario | ours: median (min–max) | ours peak | standard tool | theirs: median (min–max) | "
                 "theirs peak | ours/theirs | goal | met |\n"
              << "|---|---|---|---|---|---|---|---|---|\n";
    bool ok = true;
    for (auto& scenario : Scenarios(layout, options.Reps, options.SlowReps)) {
        if (!Chosen(options.Only, scenario.Key))
            continue;
        // A child forked while the bench's heap holds what an earlier row compared, or what preparing the data
        // left, starts with that much resident and reports it as its own peak: the heap is given back first.
        ::malloc_trim(0);
        std::cerr << "Running " << scenario.Key << " ...\n";
        try {
            TSample ours;
            std::vector<TSample> theirs;
            Measure(scenario, ours, theirs);
            CompareResults(scenario);
            const double oursMedian = Median(ours.Seconds);
            for (size_t i = 0; i < theirs.size(); ++i) {
                const bool anchor = i == 0;
                const bool floor = scenario.FloorGoal && i + 1 == theirs.size() && i > 0;
                std::cout << "| " << (anchor ? scenario.Title : "…") << " | " << (anchor ? Spread(ours) : "") << " | "
                          << (anchor ? MiB(ours.PeakKiB) : "") << " | " << scenario.Theirs[i].Name << " | "
                          << Spread(theirs[i]) << " | " << MiB(theirs[i].PeakKiB) << " | "
                          << Ratio(oursMedian / Median(theirs[i].Seconds), anchor  ? scenario.WallGoal
                                                                           : floor ? scenario.FloorGoal
                                                                                   : std::optional<double>())
                          << " |\n";
            }
            if (scenario.PeakGoal && scenario.PeakSide < theirs.size())
                std::cout << "| … ours' peak over " << scenario.Theirs[scenario.PeakSide].Name << "'s | | | | | | "
                          << Ratio(static_cast<double>(ours.PeakKiB) /
                                       static_cast<double>(theirs[scenario.PeakSide].PeakKiB),
                                   scenario.PeakGoal)
                          << " |\n";
            if (scenario.MemoryGoal)
                std::cout << "| … ours' peak over the file's size | | | | | | "
                          << Ratio(static_cast<double>(ours.PeakKiB) * 1024 / scenario.MemoryBase, scenario.MemoryGoal)
                          << " |\n";
            if (scenario.Extra)
                std::cout << scenario.Extra();
        } catch (const std::exception& error) {
            ok = false;
            std::cout << "| " << scenario.Title << " | failed: " << error.what() << " | | | | | | | |\n";
        }
        std::cout.flush();
    }
    return ok;
}
