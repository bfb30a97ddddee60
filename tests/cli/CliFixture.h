#pragma once
// A program folder whose base already holds a few filed sample documents, in three districts.

#include "LandexProgram.h"
#include "Samples.h"

#include <gtest/gtest.h>

namespace clitest {

class FiledBaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto* file : {"kvoks_v03_MikePodshivalov-building.xml", "kpoks_v04_MikePodshivalov-room.xml",
                                 "kp_vidimus-v03_CodeInside-doc197264.xml", "kvzu_v07_MikePodshivalov-zu.xml",
                                 "kpt_v10_Niakr1s-21-02-010103.xml"})
            documents.push_back(FileSample(SampleByFile(file), program.Base()));
    }

    // The stored document of the building 40:27:000000:171 and of the room 40:27:040101:253.
    const fs::path& Building() const { return documents[0]; }
    const fs::path& Room() const { return documents[1]; }

    LandexProgram program;
    std::vector<fs::path> documents;
};

} // namespace clitest
