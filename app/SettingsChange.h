#pragma once
// What the window's settings dialog changes besides the base folder: the trusted roots of the signature check
// and the stale-document age, in the keys of the same Landex.ini the programs read.

#include <string>
#include <vector>

namespace landex::app {

// The entries of CACertificates as the file holds them (relative ones stay relative), blanks dropped.
std::vector<std::u16string> RootEntries(const std::u16string& programFolder);
// Writes the entries joined by ';' once each can be used as a root. Raises RootSeparatorText for an entry
// holding ';' (the key could not keep it apart) and what TrustStore::Add raises for one it cannot use; then
// nothing is written.
void WriteRootEntries(const std::u16string& programFolder, const std::vector<std::u16string>& entries);
void WriteStaleAfterDays(const std::u16string& programFolder, int days);

} // namespace landex::app
