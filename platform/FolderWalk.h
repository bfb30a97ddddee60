#pragma once
// Listings of the base in natural order. Only real folders and regular files are listed; links, devices and
// FIFOs are neither listed nor followed. Each folder is opened relative to its parent and read in large
// pieces; no entry costs a stat unless the file system leaves its type unknown.

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct SortedEntries
{
    std::vector<std::u16string> folders; // full paths, natural order
    std::vector<std::u16string> files;
};

// The folder's top level; raises PathNotFoundText when it does not exist.
SortedEntries ListSorted(const std::u16string& folder);

// The regular files at every level below folder whose names match pattern, depth first in natural order:
// at each level the sub-folders (each with everything below it) before the folder's own files. Independent
// sub-trees are read by up to threads threads (0: as many as the machine has, at most 8); the list is the same
// for any number. Raises PathNotFoundText when folder does not exist, the system's message when it cannot
// be read. With passedOver, a sub-folder that cannot be opened or read (no permission, removed during the walk)
// is passed over and added to it, in natural order; without, it raises as the folder itself would.
std::vector<std::u16string> FindFilesSorted(const std::u16string& folder, const std::u16string& pattern,
                                            unsigned threads = 0, std::vector<std::u16string>* passedOver = nullptr);

// The same files in the same order, each handed to visit as soon as everything before it is known; the walk
// holds a bounded number of paths, so a search of a base of any size prints as it goes in little memory.
// What visit raises ends the walk and is raised again.
void WalkFilesSorted(const std::u16string& folder, const std::u16string& pattern,
                     const std::function<void(std::u16string&&)>& visit, unsigned threads = 0,
                     std::vector<std::u16string>* passedOver = nullptr);

} // namespace platform
