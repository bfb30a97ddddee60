#pragma once
// Builds fixture ZIP archives with libzip, including the hostile kinds of item the reader must resist.

#include "TestSupport.h"

#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>
#include <zip.h>

namespace testsupport {

struct ZipEntry
{
    enum class Kind
    {
        File,
        Folder,
        Link // a Unix symbolic link whose target is data
    };

    std::string name;
    std::string data;
    Kind kind = Kind::File;
    bool rawName = false; // the name's bytes as given, without the UTF-8 flag
    bool encrypted = false;
};

inline ZipEntry Folder(std::string name)
{
    return {std::move(name), {}, ZipEntry::Kind::Folder};
}

inline ZipEntry Link(std::string name, std::string target)
{
    return {std::move(name), std::move(target), ZipEntry::Kind::Link};
}

inline void WriteZip(const fs::path& archive, const std::vector<ZipEntry>& entries)
{
    fs::create_directories(archive.parent_path());
    if (entries.empty()) {
        // libzip removes an archive left without items; an empty archive is its end record alone.
        WriteText(archive, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
        return;
    }
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        throw std::runtime_error("zip_open failed for " + archive.string());
    for (const auto& entry : entries) {
        const zip_flags_t encoding = entry.rawName ? ZIP_FL_ENC_CP437 : ZIP_FL_ENC_UTF_8;
        zip_int64_t index = -1;
        if (entry.kind == ZipEntry::Kind::Folder) {
            index = zip_dir_add(zip, entry.name.c_str(), encoding);
        } else {
            zip_source_t* source = zip_source_buffer(zip, entry.data.data(), entry.data.size(), 0);
            index = zip_file_add(zip, entry.name.c_str(), source, encoding | ZIP_FL_OVERWRITE);
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0)
            throw std::runtime_error(std::string("cannot add ") + entry.name + ": " + zip_strerror(zip));
        if (entry.kind == ZipEntry::Kind::Link)
            zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, zip_uint32_t{S_IFLNK | 0777} << 16);
        if (entry.encrypted && zip_file_set_encryption(zip, index, ZIP_EM_AES_256, "secret") != 0)
            throw std::runtime_error(std::string("cannot encrypt ") + entry.name + ": " + zip_strerror(zip));
    }
    if (zip_close(zip) != 0) {
        const std::string message = zip_strerror(zip);
        zip_discard(zip);
        throw std::runtime_error("zip_close failed: " + message);
    }
}

// The bytes of an archive, to be packed into another one.
inline std::string ZipBytes(const std::vector<ZipEntry>& entries)
{
    ScratchDir scratch;
    const auto path = scratch / "archive.zip";
    WriteZip(path, entries);
    return ReadText(path);
}

// The items of an archive in their order: each name's bytes as stored, and its bytes.
inline std::vector<std::pair<std::string, std::string>> ZipItems(const fs::path& archive)
{
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (!zip)
        throw std::runtime_error("zip_open failed for " + archive.string());
    std::vector<std::pair<std::string, std::string>> items;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t st;
        zip_file_t* file = zip_stat_index(zip, i, 0, &st) == 0 ? zip_fopen_index(zip, i, 0) : nullptr;
        if (!file) {
            zip_discard(zip);
            throw std::runtime_error("cannot read item " + std::to_string(i) + " of " + archive.string());
        }
        std::string data(st.size, '\0');
        const zip_int64_t n = zip_fread(file, data.data(), data.size());
        zip_fclose(file);
        data.resize(n < 0 ? 0 : static_cast<size_t>(n));
        items.emplace_back(zip_get_name(zip, i, ZIP_FL_ENC_RAW), std::move(data));
    }
    zip_discard(zip);
    return items;
}

} // namespace testsupport
