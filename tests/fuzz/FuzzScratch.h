#pragma once
// A program folder for fuzzing the engine: the real stylesheet, a base and a working folder of its own.

#include "engine/DataBase.Classes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

struct FuzzScratch
{
    std::filesystem::path root;
    IDataBasePtr engine;

    FuzzScratch()
    {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() / ("landex-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(root / "tmp");
        fs::copy_file(fs::path(LANDEX_PROGRAM_DIR) / "Landex.xsl", root / "Landex.xsl",
                      fs::copy_options::overwrite_existing);
        std::ofstream(root / "Landex.ini")
            << "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" << (root / "base").string() << "\n";
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
        engine = IDataBasePtr(new TDataBase(root.u16string()));
    }
    ~FuzzScratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Whether the temporary folder holds nothing but the engine's working folder, and that empty.
    bool TempHoldsOnly(const std::filesystem::path& work) const
    {
        for (const auto& entry : std::filesystem::directory_iterator(root / "tmp"))
            if (entry.path() != work || !std::filesystem::is_empty(work))
                return false;
        return true;
    }

    std::filesystem::path Write(const char* name, const uint8_t* data, size_t size) const
    {
        const auto path = root / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }
};
