#pragma once
// The content index of a base as both programs open it: the user's own file for that base, the setting
// IndexPersons, and the stored documents read as content with their signatures checked.

#include "app/index/ContentIndex.h"

#include <memory>
#include <string>

namespace landex::app::index {

// Landex.ini: "1" (the default, written when absent) puts private persons' names into the index, "0" leaves
// them out and drops those already there.
inline constexpr char16_t IndexPersonsKey[] = u"IndexPersons";

// How the settings are read: Write puts a missing key's default into the settings file, as the programs'
// commands do; Leave reads them as they stand, for work on another thread beside the window's own writes of
// that file (two writers of it could each lose what the other wrote).
enum class Defaults
{
    Write,
    Leave
};

bool IndexPersons(const std::u16string& programFolder, Defaults defaults = Defaults::Write);
// The stored document's content read with the content stylesheet, filed by the number of the engine's record
// beside it (the .inf); that record alone when the content cannot be read. Raises when neither can be.
StoredContent ReadStoredContent(const std::u16string& xml, const std::u16string& stylesheet);
// What a stored document says, and its signature's verdict against the roots the settings name.
Reader StoredDocumentReader(const std::u16string& programFolder, Defaults defaults = Defaults::Write);
std::unique_ptr<ContentIndex> OpenBaseIndex(const std::u16string& programFolder, const std::u16string& base,
                                            Defaults defaults = Defaults::Write);

} // namespace landex::app::index
