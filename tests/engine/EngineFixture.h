#pragma once
// An engine on a scratch program folder and base: Landex.ini points Directory at <scratch>/base, and
// TMPDIR at <scratch>/tmp so the working folder is private to the test.

#include "TestSupport.h"
#include "engine/DataBase.Classes.h"
#include "platform/Text.h"

#include <cstdlib>
#include <gtest/gtest.h>

class EngineFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(scratch / "program");
        std::filesystem::create_directories(scratch / "tmp");
        testsupport::SetEnvironment("TMPDIR", (scratch / "tmp").string());
        // The stylesheet is named relative to the program folder, so it is linked in beside the ini.
        testsupport::LinkOrCopy(StylesheetPath(), scratch / "program/Landex.xsl");
        testsupport::WriteText(scratch / "program/Landex.ini",
                               "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" + Base().string() +
                                   "\n");
        engine = IDataBasePtr(new TDataBase(ProgramFolder()));
    }

    // The real stylesheet of the build unless a test says otherwise.
    virtual std::filesystem::path StylesheetPath() const
    {
        return std::filesystem::path(LANDEX_PROGRAM_DIR) / "Landex.xsl";
    }

    std::filesystem::path Base() const { return scratch / "base"; }
    std::u16string BaseU16() const { return Base().u16string(); }
    std::u16string ProgramFolder() const { return (scratch / "program").u16string(); }

    // Creates an empty file (and its folders) relative to the base.
    std::u16string AddFile(const std::string& relative, const std::string& content = "x")
    {
        testsupport::WriteText(Base() / std::filesystem::u8path(relative), content);
        return (Base() / std::filesystem::u8path(relative)).u16string();
    }
    void AddFolder(const std::string& relative)
    {
        std::filesystem::create_directories(Base() / std::filesystem::u8path(relative));
    }

    // Result entries relative to the base folder, for readable expectations.
    std::vector<std::string> Found() const
    {
        std::vector<std::string> out;
        const auto prefix = Base().string() + "/";
        for (const auto& item : engine->GetFinedItems()) {
            auto path = platform::ToUtf8(item);
            out.push_back(path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path);
        }
        return out;
    }

    testsupport::ScratchDir scratch;
    IDataBasePtr engine;
};
