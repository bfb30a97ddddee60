#pragma once
// The base's journal of stored documents: a hidden folder in the base (platform::JournalFolderName, which
// every listing of the base skips) where each importer appends to a file of its own, one line per stored .xml, its path
// relative to the base. A file is only ever appended to, by the programs of one user on one machine, so readers on
// other machines read each file's tail since their last look and never need a lock of the share.

#include <cstdint>
#include <string>
#include <vector>

namespace landex::app::index {

// "<base>/.landex.journal"
std::u16string JournalFolder(const std::u16string& base);

// Appends one line per relative path (paths holding a line break are left out; a walk finds them). Raises
// with the system's cause when the folder or file cannot be written.
void AppendToJournal(const std::u16string& base, const std::u16string& importer,
                     const std::vector<std::string>& relativePaths);

struct JournalFile
{
    std::string name; // the file's name in the journal folder
    uint64_t size = 0;
};

// The journal's files; none when the base has no journal yet.
std::vector<JournalFile> JournalFiles(const std::u16string& base);

struct JournalTail
{
    std::vector<std::string> lines;
    uint64_t end = 0; // where the next look starts: after the last whole line read
};

// The whole lines of the file from offset up to size; a file shorter than offset was made again and is read
// from its start.
JournalTail ReadJournalTail(const std::u16string& base, const JournalFile& file, uint64_t offset);

} // namespace landex::app::index
