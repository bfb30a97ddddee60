// Every list of the engine in natural order, the same on every file system.
#include "EngineFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks that the list search and the mask search return folders and files in natural order, where
// runs of digits compare as numbers. The base set-up must run first; then parcels and districts
// are added out of order, and each test compares what Found gives after a search.
class Order : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Plain text order would put 4 after 347, so these numbers tell the two orders apart.
        for (const char* parcel : {"154", "289", "347", "4", "86"})
            AddFile(std::string("36/36 20/36 20 0000001/36 20 0000001 ") + parcel + "/36 20 0000001 " + parcel +
                    " 01-02-2003.xml");
        AddFile("36/36 20/36 20 0000001/36 20 0000001 01-02-2003.xml");
        for (const char* district : {"77", "11", "72", "21"})
            AddFolder(district);
    }
};

TEST_F(Order, LookupListsFoldersThenFilesInNaturalOrder)
{
    engine->FindbyNumList(u"");
    // 36 was not added as a district folder; it comes from the paths of the files.
    EXPECT_EQ(Found(), (std::vector<std::string>{"11", "21", "36", "72", "77"}));
    engine->FindbyNumList(u"36:20:0000001");
    const std::string block = "36/36 20/36 20 0000001/";
    EXPECT_EQ(Found(), (std::vector<std::string>{block + "36 20 0000001 4", block + "36 20 0000001 86",
                                                 block + "36 20 0000001 154", block + "36 20 0000001 289",
                                                 block + "36 20 0000001 347", block + "36 20 0000001 01-02-2003.xml"}));
}

TEST_F(Order, MaskSearchIsDepthFirstInNaturalOrder)
{
    engine->FindByMaskList(u"36 20*");
    std::vector<std::string> expected;
    const std::string block = "36/36 20/36 20 0000001/";
    for (const char* parcel : {"4", "86", "154", "289", "347"})
        expected.push_back(block + "36 20 0000001 " + parcel + "/36 20 0000001 " + parcel + " 01-02-2003.xml");
    // Subfolders are searched before the block's own files, so this one comes last.
    expected.push_back(block + "36 20 0000001 01-02-2003.xml");
    EXPECT_EQ(Found(), expected);
}

} // namespace
