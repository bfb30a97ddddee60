// Which stored documents make an object's history, and which two a comparison of its newest reads.
#include "app/history/ObjectHistory.h"
#include "TestSupport.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
namespace content = landex::app::content;
using namespace landex::app::history;

constexpr char Block[] = "47/47 20/47 20 0835002";
constexpr char Parcel[] = "47/47 20/47 20 0835002/47 20 0835002 286";

// A base whose stored files are read by a reader that knows each file's date and whether it lists the parcel,
// and counts what it reads.
class ObjectHistoryBase : public testing::Test
{
protected:
    struct Stored
    {
        std::string date; // yyyy-mm-dd
        bool listsParcel;
    };

    void File(const std::string& folder, const std::string& name, const std::string& date, bool listsParcel = true)
    {
        fs::create_directories(FScratch / folder);
        const auto path = FScratch / folder / name;
        testsupport::WriteText(path, "<doc/>");
        FStored[path.string()] = {date, listsParcel};
    }

    ContentReader Reader()
    {
        return [this](const std::u16string& path, const std::string& only) {
            const auto& stored = FStored.at(platform::ToUtf8(path));
            ++FReads[platform::ToUtf8(path)];
            FAsked.insert(only);
            content::Document document;
            document.date = stored.date;
            if (stored.listsParcel) {
                content::Object object;
                object.number = "47:20:0835002:286";
                document.objects.push_back(object);
            }
            return document;
        };
    }

    std::vector<std::string> Names(const ObjectHistory& history) const
    {
        std::vector<std::string> names;
        for (const auto& entry : history.entries)
            names.push_back(fs::path(platform::ToUtf8(entry.path)).filename().string());
        return names;
    }

    std::u16string Base() const { return platform::FromUtf8(FScratch.path().string()); }

    testsupport::ScratchDir FScratch;
    std::map<std::string, Stored> FStored;
    std::map<std::string, int> FReads;
    std::set<std::string> FAsked; // the objects the readings were asked to keep alone
};

TEST_F(ObjectHistoryBase, TheNewestPairLeavesOlderDocumentsUnread)
{
    File(Block, "47 20 0835002 01-06-2015.xml", "2015-06-01");
    File(Parcel, "47 20 0835002 286 22-11-2016.xml", "2016-11-22");
    File(Parcel, "47 20 0835002 286 01-05-2024.xml", "2024-05-01");
    File(Parcel, "47 20 0835002 286 01-03-2020.xml", "2020-03-01");

    const auto pair = NewestPairOf(Base(), u"47:20:0835002:286", Reader());

    EXPECT_EQ(Names(pair),
              (std::vector<std::string>{"47 20 0835002 286 01-03-2020.xml", "47 20 0835002 286 01-05-2024.xml"}));
    EXPECT_EQ(FReads.size(), 2u) << "the 2016 extract and the plan are older than both";
}

TEST_F(ObjectHistoryBase, TheNewestPairIsTheHistorysLastTwo)
{
    // A newer plan among the extracts, a same-day copy kept beside, and a newer plan that does not list the
    // parcel: the pair is what the whole history ends with.
    File(Block, "47 20 0835002 01-06-2023.xml", "2023-06-01");
    File(Block, "47 20 0835002 01-07-2024.xml", "2024-07-01", false);
    File(Parcel, "47 20 0835002 286 22-11-2016.xml", "2016-11-22");
    File(Parcel, "47 20 0835002 286 01-05-2023.xml", "2023-05-01");
    File(Parcel, "47 20 0835002 286 01-06-2023.xml", "2023-06-01");
    File(Parcel, "47 20 0835002 286 01-06-2023 (2).xml", "2023-06-01");

    const auto history = HistoryOf(Base(), u"47:20:0835002:286", Reader());
    const auto pair = NewestPairOf(Base(), u"47:20:0835002:286", Reader());

    const auto all = Names(history);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(Names(pair), (std::vector<std::string>(all.end() - 2, all.end())));
    // The plans are read for the parcel alone.
    EXPECT_EQ(FAsked, std::set<std::string>{"47:20:0835002:286"});
}

// A block's history reads its plans whole: the block lists the objects inside it.
TEST_F(ObjectHistoryBase, ABlocksPlansAreReadWhole)
{
    File(Block, "47 20 0835002 01-06-2015.xml", "2015-06-01");
    HistoryOf(Base(), u"47:20:0835002", Reader());
    EXPECT_EQ(FAsked, std::set<std::string>{""});
}

TEST_F(ObjectHistoryBase, FewerThanTwoDocumentsGiveWhatThereIs)
{
    File(Block, "47 20 0835002 01-06-2015.xml", "2015-06-01", false);
    File(Parcel, "47 20 0835002 286 22-11-2016.xml", "2016-11-22");

    EXPECT_EQ(Names(NewestPairOf(Base(), u"47:20:0835002:286", Reader())),
              (std::vector<std::string>{"47 20 0835002 286 22-11-2016.xml"}));
    EXPECT_TRUE(NewestPairOf(Base(), u"47:20:0835002:999", Reader()).entries.empty());
}

} // namespace
