/*
 * Works out where a user's index of a base lives and under which id that user writes to journals.
 * Both hang on one cache folder, made on first need: the index file is named by a hash of the
 * base's path, and the id is a random value kept in a file there, so later calls return the same
 * one.
 */
#include "app/index/ContentIndex.h"

#include "platform/Exception.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace landex::app::index {

namespace fs = std::filesystem;

namespace {

// The user's cache folder for Landex, made private (0700) when it is made.
fs::path CacheFolder()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    fs::path folder =
        xdg && xdg[0] == '/' ? fs::path(xdg) : fs::path(platform::ToUtf8(platform::HomeFolder())) / ".cache";
    folder /= "landex";
    std::error_code error;
    // True only when the folder was made just now, so the permissions of a folder that already
    // exists are left as they are.
    if (fs::create_directories(folder, error))
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error)
        throw platform::Exception(folder.string() + ": " + error.message());
    return folder;
}

// Writes the lowest digits of value, padded with zeros: Hex(0x1f, 4) gives "001f".
std::string Hex(uint64_t value, int digits)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string text(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = hex[value & 15];
    return text;
}

bool IsImporterId(const std::string& text)
{
    if (text.size() != 16)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

std::u16string DefaultIndexFile(const std::u16string& base)
{
    std::error_code error;
    // Links and dot segments are resolved first, so different spellings of one base lead to the
    // same index file.
    fs::path canonical = fs::weakly_canonical(fs::path(platform::ToUtf8(base)), error);
    if (error)
        canonical = fs::absolute(fs::path(platform::ToUtf8(base)));
    std::string text = canonical.string();
    while (text.size() > 1 && text.ends_with('/'))
        text.pop_back();
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return platform::FromUtf8((CacheFolder() / (Hex(hash, 16) + ".sqlite")).string());
}

std::u16string ImporterId()
{
    const fs::path file = CacheFolder() / "importer";
    {
        std::ifstream in(file);
        std::string id;
        // An id file that is empty or malformed counts as missing and is replaced below.
        if (in >> id && IsImporterId(id))
            return platform::FromUtf8(id);
    }
    std::random_device random;
    const std::string id = Hex((uint64_t{random()} << 32) ^ random(), 16);
    // Two programs making it at once may both use their own: each is a journal file of its own.
    const fs::path temporary = file.string() + "." + Hex(random(), 8);
    {
        // Written under a random name and then renamed, so a reader of "importer" doesn't meet a
        // half-written id.
        std::ofstream out(temporary);
        out << id << '\n';
        if (!out)
            throw platform::Exception(temporary.string() + ": cannot write");
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error)
        throw platform::Exception(file.string() + ": " + error.message());
    return platform::FromUtf8(id);
}

} // namespace landex::app::index
