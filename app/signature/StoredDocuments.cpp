/*
 * Expands result entries into a flat list of document paths. The number lookup and the whole-base
 * listing both run the engine's search first and pass its result list to DocumentsOf, which walks
 * folders and drops repeats.
 */
#include "app/signature/StoredDocuments.h"

#include "platform/FileServices.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>
#include <set>

namespace landex::signature {

namespace {

constexpr char16_t XmlExtension[] = u".xml";
// An entry of blanks lists the base folder's sub-folders and its files.
constexpr char16_t WholeBase[] = u" ";

bool IsDocument(const std::u16string& path)
{
    const auto name = platform::ExtractFileName(path);
    // Hidden names are the file services' temporaries, never documents.
    return !name.empty() && name.front() != u'.' && platform::HasExtension(name, XmlExtension);
}

} // namespace

std::vector<std::u16string> DocumentsOf(const std::vector<std::u16string>& entries,
                                        std::vector<std::u16string>* passedOver)
{
    std::vector<std::u16string> documents;
    // Paths are compared as text. If folder a holds 1.xml and 2.xml, the entries a/2.xml and a
    // give a/2.xml, then a/1.xml.
    std::set<std::u16string> seen;
    const auto add = [&](const std::u16string& path) {
        if (IsDocument(path) && seen.insert(path).second)
            documents.push_back(path);
    };
    for (const auto& entry : entries) {
        // Anything that is not an existing folder is judged by its name alone, so a missing .xml
        // file is still listed.
        if (!platform::FolderExists(entry)) {
            add(entry);
            continue;
        }
        // A folder below that cannot be read is named, never the end of the whole list.
        std::vector<std::u16string> skipped;
        std::vector<std::u16string> below;
        try {
            below = platform::FindFilesSorted(entry, u"*.xml", 0, &skipped);
        } catch (const std::exception&) {
            // The failed walk assigned nothing to below, so only the entry itself is noted.
            skipped.push_back(entry);
        }
        if (passedOver)
            passedOver->insert(passedOver->end(), skipped.begin(), skipped.end());
        // Sorts by full path within this entry; the entries keep their own order.
        std::sort(below.begin(), below.end());
        for (const auto& path : below)
            add(path);
    }
    return documents;
}

std::vector<std::u16string> DocumentsUnder(IDataBase& engine, const std::u16string& numbers,
                                           std::vector<std::u16string>* passedOver)
{
    // The lookup must run first, because it fills the list read next.
    engine.FindbyNumList(numbers);
    return DocumentsOf(engine.GetFinedItems(), passedOver);
}

std::vector<std::u16string> AllDocuments(IDataBase& engine, std::vector<std::u16string>* passedOver)
{
    return DocumentsUnder(engine, WholeBase, passedOver);
}

} // namespace landex::signature
