// The ENGINE interface is deprecated in OpenSSL 3, but Debian 12 ships GOST signatures only as an
// engine: its provider (gostprov) has digests and ciphers, no keys or signatures.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "app/signature/GostEngine.h"

#include "platform/FileServices.h"
#include "platform/Library.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <openssl/crypto.h>
#include <openssl/engine.h>
#include <openssl/err.h>

#include <mutex>
#include <string_view>

namespace landex::signature {

namespace {

constexpr char GostEngineId[] = "gost";
constexpr char GostEngineFile[] = "gost.so";

// The folder libcrypto was built to take engines from: "ENGINESDIR: \"/usr/lib/.../engines-3\"".
std::string EnginesFolder()
{
    const std::string_view text = OpenSSL_version(OPENSSL_ENGINES_DIR);
    const auto first = text.find('"');
    const auto last = text.rfind('"');
    if (first == std::string_view::npos || last <= first)
        return {};
    return std::string(text.substr(first + 1, last - first - 1));
}

// The engine the program folder carries (the Windows build ships it there), else libcrypto's own.
std::string EnginePath()
{
    const auto file = platform::LibraryFileName(GostEngineFile);
    const auto beside = platform::ProgramFolder() + u"/engines-3/" + platform::FromUtf8(file);
    if (platform::FileExists(beside))
        return platform::ToUtf8(beside);
    return EnginesFolder() + "/" + file;
}

std::string LastError(const std::string& step)
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    char text[256] = "";
    if (code != 0)
        ERR_error_string_n(code, text, sizeof text);
    return step + (code != 0 ? std::string(": ") + text : std::string());
}

GostEngineState Load()
{
    const auto path = EnginePath();
    ENGINE* engine = ENGINE_by_id("dynamic");
    if (!engine)
        return {false, LastError("no dynamic engine loader")};
    if (!ENGINE_ctrl_cmd_string(engine, "SO_PATH", path.c_str(), 0) ||
        !ENGINE_ctrl_cmd_string(engine, "ID", GostEngineId, 0) || !ENGINE_ctrl_cmd_string(engine, "LOAD", nullptr, 0)) {
        ENGINE_free(engine);
        return {false, LastError("cannot load " + path)};
    }
    if (!ENGINE_init(engine)) {
        ENGINE_free(engine);
        return {false, LastError("cannot start " + path)};
    }
    // The functional reference taken by ENGINE_init is kept for the life of the process.
    const bool registered =
        ENGINE_set_default(engine, ENGINE_METHOD_DIGESTS | ENGINE_METHOD_PKEY_METHS | ENGINE_METHOD_PKEY_ASN1_METHS);
    ENGINE_free(engine);
    if (!registered)
        return {false, LastError("cannot register " + path)};
    return {true, {}};
}

} // namespace

const GostEngineState& LoadGostEngine()
{
    static std::once_flag once;
    static GostEngineState state;
    std::call_once(once, [] { state = Load(); });
    return state;
}

} // namespace landex::signature
