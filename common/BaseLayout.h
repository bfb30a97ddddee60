#pragma once
// The base's folder scheme: level k of a number's folder is named by its first k parts joined by blanks.
// Shared by the engine's searches and by the programs that tell which entries of a list found nothing.

#include <string>
#include <vector>

// The parts of a cadastral number or mask: split at blanks, semicolons and colons, empty parts dropped.
std::vector<std::u16string> SplitNumber(const std::u16string& number);
// The entries of a user's list: split at commas, carriage returns and line feeds, empty entries dropped.
std::vector<std::u16string> SplitList(const std::u16string& list);
// Levels 1 .. levels of the cumulative-prefix folder, each followed by the path delimiter.
std::u16string CumulativeFolder(const std::vector<std::u16string>& parts, size_t levels);
// False when level `levels` of the folder would be a name longer than a file system allows (NAME_MAX bytes of
// UTF-8): such a folder cannot exist, and building its path would cost the square of the parts' number.
bool FitsFileNames(const std::vector<std::u16string>& parts, size_t levels);
// False when a part would name a folder outside the base ("." or "..", a delimiter, NUL).
bool StaysInsideBase(const std::vector<std::u16string>& parts);

// Where one mask searches: a folder below the base, walked at all levels, and the name pattern of the
// documents taken there.
struct MaskParts
{
    std::u16string folder;  // relative to the base folder, before trimming
    std::u16string pattern; // before trimming, without the "*.xml" ending
    bool insideBase = true; // false also when the folder cannot exist (FitsFileNames)
};

// A single token names a level-1 folder (its final star dropped); otherwise the folder runs up to the
// first token holding a star.
MaskParts SplitMask(const std::u16string& mask);
