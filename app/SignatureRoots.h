#pragma once
// The trusted roots Landex.ini names in CACertificates, for every check of signatures the programs make.

#include "app/signature/TrustStore.h"

#include <string>

namespace landex::app {

// Writes the key empty when it is absent; raises as TrustStore::Add does for a path it cannot use.
void AddConfiguredRoots(signature::TrustStore& trust, const std::u16string& programFolder);

} // namespace landex::app
