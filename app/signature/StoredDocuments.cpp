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
    return !name.empty() && name.front() != u'.' &&
           platform::AsciiLower(platform::ExtractFileExt(name)) == XmlExtension;
}

// The stored name's date: dd-mm-yyyy.
bool IsStemDate(std::u16string_view text)
{
    if (text.size() != 10 || text[2] != u'-' || text[5] != u'-')
        return false;
    for (const std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return true;
}

// The number a stem takes beside another document's: " (2)", " (3)", ...
void DropStemNumber(std::u16string& stem)
{
    if (stem.size() < 4 || stem.back() != u')')
        return;
    const auto open = stem.rfind(u" (");
    if (open == std::u16string::npos || open + 3 >= stem.size())
        return;
    for (auto i = open + 2; i + 1 < stem.size(); ++i)
        if (stem[i] < u'0' || stem[i] > u'9')
            return;
    stem.resize(open);
}

} // namespace

std::u16string DocumentNumber(const std::u16string& document)
{
    auto stem = platform::ExtractFileStem(document);
    DropStemNumber(stem);
    if (const auto blank = stem.rfind(u' '); blank != std::u16string::npos && IsStemDate(stem.substr(blank + 1)))
        stem.resize(blank);
    std::replace(stem.begin(), stem.end(), u' ', u':');
    return stem;
}

std::vector<std::u16string> DocumentsOf(const std::vector<std::u16string>& entries,
                                        std::vector<std::u16string>* passedOver)
{
    std::vector<std::u16string> documents;
    std::set<std::u16string> seen;
    const auto add = [&](const std::u16string& path) {
        if (IsDocument(path) && seen.insert(path).second)
            documents.push_back(path);
    };
    for (const auto& entry : entries) {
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
            skipped.push_back(entry);
        }
        if (passedOver)
            passedOver->insert(passedOver->end(), skipped.begin(), skipped.end());
        std::sort(below.begin(), below.end());
        for (const auto& path : below)
            add(path);
    }
    return documents;
}

std::vector<std::u16string> DocumentsUnder(IDataBase& engine, const std::u16string& numbers,
                                           std::vector<std::u16string>* passedOver)
{
    engine.FindbyNumList(numbers);
    return DocumentsOf(engine.GetFinedItems(), passedOver);
}

std::vector<std::u16string> AllDocuments(IDataBase& engine, std::vector<std::u16string>* passedOver)
{
    return DocumentsUnder(engine, WholeBase, passedOver);
}

} // namespace landex::signature
