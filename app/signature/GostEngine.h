#pragma once
// Debian's GOST engine for OpenSSL (libengine-gost-openssl), loaded by the program itself from
// OpenSSL's own engines folder; the system's OpenSSL configuration is neither read for it nor changed.

#include <string>

namespace landex::signature {

struct GostEngineState
{
    bool loaded = false;
    std::string error; // why it could not be loaded
};

// Loads the engine once per process and makes its digests and keys OpenSSL's defaults, so GOST
// certificates and signatures decode and verify; later calls return the first outcome.
const GostEngineState& LoadGostEngine();

} // namespace landex::signature
