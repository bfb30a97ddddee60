/*
 * Gives a test its own engine, bound to settings and a base that lie in a scratch folder. SetUp
 * makes the folders, points TMPDIR at the scratch one, writes the ini file and binds the engine
 * last, since the binding is given that program folder. Tests then put archives into the incoming
 * folder with SampleArchive and compare what a run left behind with FilesBelow.
 */
#pragma once
// The real engine, bound as the programs bind it, on a scratch program folder, base and TMPDIR.

#include "TestSupport.h"
#include "ZipFixture.h"
#include "app/Binding.h"
#include "cli/Samples.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace apptest {

namespace fs = std::filesystem;

class AppFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(scratch / "program");
        // Must exist before use: std::filesystem::temp_directory_path reports an error when TMPDIR
        // names no folder.
        fs::create_directories(scratch / "tmp");
        ::setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
        fs::create_symlink(fs::path(LANDEX_PROGRAM_DIR) / "Landex.xsl", scratch / "program/Landex.xsl");
        testsupport::WriteText(scratch / "program/Landex.ini",
                               "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" + Base().string() +
                                   "\n");
        engine = landex::app::BindDataBase((scratch / "program").u16string()).DataBase;
        ASSERT_TRUE(engine);
    }

    fs::path Base() const { return scratch / "base"; }
    fs::path Incoming() const { return scratch / "incoming"; }
    fs::path Temp() const { return scratch / "tmp"; }

    fs::path SampleArchive(const std::string& name, const std::string& sample)
    {
        const auto archive = Incoming() / name;
        clitest::WriteSampleArchive(clitest::SampleByFile(sample), archive);
        return archive;
    }

    // Every file below the folder, relative to it.
    static std::vector<std::string> FilesBelow(const fs::path& folder)
    {
        std::vector<std::string> files;
        // A folder not made yet counts as empty; the iterator would throw on it.
        if (!fs::exists(folder))
            return files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (!entry.is_directory())
                files.push_back(fs::relative(entry.path(), folder).string());
        // Directory iteration has no set order, so tests compare a sorted list.
        std::sort(files.begin(), files.end());
        return files;
    }

    // Declared before the engine, so it is destroyed after it.
    testsupport::ScratchDir scratch;
    IDataBasePtr engine;
};

inline constexpr char ParcelSample[] = "kvzu_v07_MikePodshivalov-zu.xml";
inline constexpr char BuildingSample[] = "kvoks_v03_MikePodshivalov-building.xml";
inline constexpr char RoomSample[] = "kpoks_v04_MikePodshivalov-room.xml";
inline constexpr char NoKindSample[] = "none_extract-about-boundary_yixellet-report-1.1.xml";

} // namespace apptest
