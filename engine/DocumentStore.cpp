#include "engine/DocumentStore.h"

#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace landex::engine {

namespace {

struct TStoredCopy
{
    bool Identical;
    std::u16string Path; // of a byte-identical copy
};

// Whether the folder holds an entry of exactly this name. On a file system that ignores letter case (FAT,
// exFAT) a path in another case finds the same file, which must not be renamed to that case.
bool HasExactName(const std::u16string& path)
{
    const auto entries = platform::ListFolderEntries(platform::ExtractFileDir(path));
    return std::find(entries.files.begin(), entries.files.end(), path) != entries.files.end();
}

// Whether the name in the document's own case is the stored file's own: where another case finds a file too,
// the file system may ignore case and only a listing tells.
bool IsOwnName(const std::u16string& path, const std::u16string& stemPath, const std::vector<std::u16string>& cases)
{
    return cases.size() < 2 || !platform::FileExists(stemPath + cases[1]) || HasExactName(path);
}

// The document stored under the stem, its ".xml" in any letter case; nothing when the stem is free.
std::optional<TStoredCopy> StoredUnder(const std::u16string& StemPath, const TDocumentFiles& Files)
{
    std::optional<TStoredCopy> found;
    const auto own = platform::ExtractFileExt(Files.Xml);
    const auto cases = platform::ExtensionCases(own);
    for (const auto& extension : cases) {
        const auto path = StemPath + extension;
        if (!platform::FileExists(path))
            continue;
        // Only a document's other case costs a listing; the name in the document's own case is the usual hit.
        if (extension != own ? !HasExactName(path) : !IsOwnName(path, StemPath, cases))
            continue;
        if (platform::SameContent(path, Files.Xml))
            return TStoredCopy{true, path};
        found = TStoredCopy{false, {}};
    }
    return found;
}

} // namespace

std::u16string NumberedStem(const std::u16string& Stem, int Number)
{
    if (Number <= 1)
        return Stem;
    return Stem + u" (" + platform::NumberText(Number) + u")";
}

TStoredDocument StoreDocument(const TDocumentFiles& Files, const platform::Folder& Folder, const std::u16string& Stem)
{
    for (int number = 1;; ++number) {
        const auto stemPath = Folder.PathOf(NumberedStem(Stem, number));
        const auto inf = platform::FileCopy{Files.Info, stemPath + u".inf"};
        const auto zip = platform::FileCopy{Files.Archive, stemPath + u".zip"};
        // A second look when another importer stored a document under the stem since the first.
        for (int look = 0; look < 2; ++look) {
            if (const auto stored = StoredUnder(stemPath, Files)) {
                if (!stored->Identical)
                    break;
                platform::StoreFilesIn(Folder, {{Files.Xml, stored->Path}, inf, zip});
                return {stored->Path, TStoreOutcome::ReplacedCopy};
            }
            const auto xml = stemPath + platform::ExtractFileExt(Files.Xml);
            if (platform::StoreFilesIn(Folder, {{Files.Xml, xml}, inf, zip}, platform::Existing::Keep))
                return {xml, number == 1 ? TStoreOutcome::StoredNew : TStoreOutcome::StoredBeside};
        }
    }
}

} // namespace landex::engine
