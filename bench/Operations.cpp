#include "bench/Operations.h"

#include "app/Binding.h"
#include "app/Card.h"
#include "bench/Process.h"
#include "platform/Text.h"

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TOperation
{
    std::function<void()> Before; // not timed
    std::function<void()> Body;   // timed
    std::function<void()> Check;  // after the last run, not timed
};

IDataBasePtr Bind(const TBenchLayout& layout, const std::string& name, const std::string& base)
{
    auto binding = landex::app::BindDataBase(platform::FromUtf8(EngineFolder(layout, name, base)));
    if (!binding.DataBase)
        throw std::runtime_error("cannot load the engine: " + binding.LoadError);
    return binding.DataBase;
}

void Expect(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what);
}

size_t CountFiles(const std::string& folder)
{
    size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        count += entry.is_regular_file() ? 1 : 0;
    return count;
}

void Renew(const std::string& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
}

TOperation Lookup(const TBenchLayout& layout)
{
    auto db = Bind(layout, "base", layout.Base);
    auto items = std::make_shared<TStringDynArray>();
    const auto number = platform::FromUtf8(LookupNumber);
    return {{},
            [db, items, number] {
                db->FindbyNumList(number);
                *items = db->GetFinedItems();
            },
            [items] { Expect(items->size() == LookupParcels + 3, "lookup: unexpected entry count"); }};
}

// One pass of readdir over the folder, the names kept as the engine keeps them.
TOperation ReaddirPass(const TBenchLayout& layout)
{
    auto names = std::make_shared<std::vector<std::string>>();
    const std::string folder = layout.LookupFolder;
    return {{},
            [names, folder] {
                names->clear();
                DIR* dir = ::opendir(folder.c_str());
                Expect(dir != nullptr, "readdir: cannot open " + folder);
                while (const dirent* entry = ::readdir(dir))
                    names->emplace_back(entry->d_name);
                ::closedir(dir);
            },
            [names] { Expect(names->size() == LookupParcels + 5, "readdir: unexpected entry count"); }};
}

TOperation MaskSearch(const TBenchLayout& layout, const char* mask, size_t minimum)
{
    auto db = Bind(layout, "base", layout.Base);
    auto items = std::make_shared<TStringDynArray>();
    const auto text = platform::FromUtf8(mask);
    return {{},
            [db, items, text] {
                db->FindByMaskList(text);
                *items = db->GetFinedItems();
            },
            [items, minimum] { Expect(items->size() >= minimum, "mask search: too few documents"); }};
}

std::vector<std::u16string> Archives(const TBenchLayout& layout)
{
    std::vector<std::u16string> archives;
    for (size_t i = 0; i < ArchiveCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/%04zu.zip", i);
        archives.push_back(platform::FromUtf8(layout.Archives + name));
    }
    return archives;
}

TOperation ImportArchives(const TBenchLayout& layout, std::vector<std::u16string> archives, const std::string& name,
                          size_t storedFiles)
{
    const std::string base = layout.Work + "/" + name;
    auto db = Bind(layout, name, base);
    return {[base] { fs::remove_all(base); },
            [db, archives] {
                for (const auto& archive : archives)
                    Expect(db->LoadZip(archive, nullptr), "import: not stored: " + platform::ToUtf8(archive));
            },
            [base, storedFiles] { Expect(CountFiles(base) == storedFiles, "import: unexpected file count"); }};
}

// The lookup folder as a folder entry of the result, exported with both kinds.
TOperation Export(const TBenchLayout& layout)
{
    auto db = Bind(layout, "base", layout.Base);
    const std::string target = layout.Work + "/export-ours";
    db->FindbyNumList(platform::FromUtf8(LookupMunicipality));
    const auto items = db->GetFinedItems();
    const auto folder = platform::FromUtf8(layout.LookupFolder);
    int32_t index = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == folder)
            index = static_cast<int32_t>(i);
    Expect(index >= 0, "export: the lookup folder is not listed");
    return {[db, target] {
                Renew(target);
                db->SetDestDirectory(platform::WideString(platform::FromUtf8(target)));
                db->AddKind(dbiXML);
                db->AddKind(dbiZIP);
            },
            [db, index] { db->UpLoad(index, true); },
            [target] { Expect(CountFiles(target) == 2 * (LookupParcels + 1), "export: unexpected file count"); }};
}

// The card of the plan: whole, as print and PDF get it, or its first rows, as the window's view waits for.
TOperation Card(const TBenchLayout& layout, size_t rowLimit)
{
    auto card = std::make_shared<std::string>();
    const auto plan = platform::FromUtf8(layout.PlanXml);
    const auto stylesheet = platform::FromUtf8(layout.CardStylesheet);
    return {{},
            [card, plan, stylesheet, rowLimit] {
                *card = landex::app::MakeCard(plan, stylesheet, {.rowLimit = rowLimit, .signature = {}});
            },
            [card] { Expect(card->find("Земельных участков") != std::string::npos, "card: no parcel count"); }};
}

TOperation Make(const std::string& name, const TBenchLayout& layout)
{
    if (name == "lookup")
        return Lookup(layout);
    if (name == "readdir")
        return ReaddirPass(layout);
    if (name == "mask-all")
        return MaskSearch(layout, "*", LookupParcels);
    if (name == "mask-district")
        return MaskSearch(layout, "36 1*", 1);
    if (name == "import-small")
        return ImportArchives(layout, Archives(layout), "import-small", 3 * ArchiveCount);
    if (name == "import-plan")
        return ImportArchives(layout, {platform::FromUtf8(layout.PlanArchive)}, "import-plan", 3);
    if (name == "export")
        return Export(layout);
    if (name == "card")
        return Card(layout, 0);
    if (name == "card-view")
        return Card(layout, CardViewRows);
    throw std::runtime_error("unknown operation " + name);
}

} // namespace

void RunOperation(const std::string& name, const TBenchLayout& layout, int reps, bool warmup)
{
    const auto operation = Make(name, layout);
    std::vector<double> seconds;
    for (int i = warmup ? -1 : 0; i < reps; ++i) {
        if (operation.Before)
            operation.Before();
        const auto start = std::chrono::steady_clock::now();
        operation.Body();
        if (i >= 0)
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    operation.Check();
    std::printf("%.9f\n", Median(seconds));
}
