/*
 * Lists one folder, or walks a whole tree, in natural order on the calling thread. ReadFolder
 * turns a Win32 search into two sorted lists of full paths, and Walk goes down through them,
 * sub-folders first, handing matching files to the visitor as it goes. FindFilesSorted is the same
 * walk with a visitor that collects the paths. A failure at the starting folder raises; one
 * further down raises too unless the caller gave a list for folders passed over.
 */
#include "platform/FolderWalk.h"

#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/NaturalOrder.h"
#include "platform/NewFile.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Wildcard.h"
#include "platform/WindowsCalls.h"

#include <cwchar>
#include <memory>

// One thread reads the tree: FindFirstFileW hands each entry's type with its name, so no entry costs a look
// of its own.
namespace platform {

namespace {

bool Listed(const WIN32_FIND_DATAW& found, std::u16string& name)
{
    name.assign(found.cFileName, found.cFileName + std::wcslen(found.cFileName));
    // Junctions and symbolic links carry the reparse attribute; leaving them out keeps Walk from
    // following a link back to a parent folder and recursing without end.
    if (name == u"." || name == u".." || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    return !IsUnlistedName(ToUtf8(name));
}

// The folder's entries, each list in natural order; false (with nothing read) when it cannot be opened.
bool ReadFolder(const std::u16string& folder, SortedEntries& entries, unsigned long& error)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((WidePath(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        // The search found no entry at all, as in the root of an empty drive, which has no "." or
        // "..": that is an empty folder, not a failure.
        return error == ERROR_FILE_NOT_FOUND;
    }
    const std::unique_ptr<void, decltype(&::FindClose)> closer(search, &::FindClose);
    const auto prefix = IncludeTrailingPathDelimiter(folder);
    std::u16string name;
    do {
        if (!Listed(found, name))
            continue;
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? entries.folders : entries.files).push_back(prefix + name);
    } while (::FindNextFileW(search, &found));
    // FindNextFileW returns false both at the end and on failure, so the error code decides. After
    // a listing that broke off midway, both callers drop the entries gathered so far.
    error = ::GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        return false;
    SortByName(entries.folders);
    SortByName(entries.files);
    return true;
}

[[noreturn]] void RaiseReadError(unsigned long error, const std::u16string& folder)
{
    const int code = ErrnoOf(error);
    if (code == ENOENT || code == ENOTDIR)
        throw Exception(PathNotFoundText, ErrorCategory::NotFound);
    RaiseOsError(code, folder);
}

struct Walk
{
    const Wildcard& mask;
    const std::function<void(std::u16string&&)>& visit;
    std::vector<std::u16string>* passedOver;

    void Run(const std::u16string& folder, bool top)
    {
        SortedEntries entries;
        unsigned long error = 0;
        if (!ReadFolder(folder, entries, error)) {
            if (top || !passedOver)
                RaiseReadError(error, folder);
            passedOver->push_back(folder);
            return;
        }
        for (const auto& sub : entries.folders)
            Run(sub, false);
        for (auto& file : entries.files)
            if (mask.Matches(ExtractFileName(file)))
                visit(std::move(file));
    }
};

} // namespace

SortedEntries ListSorted(const std::u16string& folder)
{
    SortedEntries entries;
    unsigned long error = 0;
    const auto path = ExcludeTrailingPathDelimiter(folder);
    // When FolderExists says no, ReadFolder never runs and error is still 0, so
    // ERROR_PATH_NOT_FOUND stands in for it.
    if (!FolderExists(path) || !ReadFolder(path, entries, error))
        RaiseReadError(error ? error : ERROR_PATH_NOT_FOUND, path);
    return entries;
}

std::vector<std::u16string> FindFilesSorted(const std::u16string& folder, const std::u16string& pattern,
                                            unsigned threads, std::vector<std::u16string>* passedOver)
{
    std::vector<std::u16string> files;
    WalkFilesSorted(
        folder, pattern, [&](std::u16string&& file) { files.push_back(std::move(file)); }, threads, passedOver);
    return files;
}

void WalkFilesSorted(const std::u16string& folder, const std::u16string& pattern,
                     const std::function<void(std::u16string&&)>& visit, unsigned,
                     std::vector<std::u16string>* passedOver)
{
    const auto path = ExcludeTrailingPathDelimiter(folder);
    if (!FolderExists(path))
        throw Exception(PathNotFoundText, ErrorCategory::NotFound);
    const Wildcard mask(pattern);
    // The caller's list may already hold entries: with two in it, sorting starts at index 2 and
    // those two stay where they are.
    const size_t before = passedOver ? passedOver->size() : 0;
    Walk{mask, visit, passedOver}.Run(path, true);
    if (passedOver)
        std::sort(passedOver->begin() + static_cast<std::ptrdiff_t>(before), passedOver->end(),
                  [](const auto& a, const auto& b) { return NaturalLess(a, b); });
}

} // namespace platform
