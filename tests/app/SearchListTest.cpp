// The entries of a list that found nothing, told from the engine's one result list for the whole list.
#include "app/SearchList.h"
#include "common/BaseLayout.h"
#include "engine/EngineFixture.h"

#include <gmock/gmock.h>

namespace {

using landex::app::SearchKind;

// Searches a whole list at once in a small base made of files, and checks which of its entries are
// then named as having found nothing. The engine gives back one merged result, so the entries have
// to be matched against it afterwards; searching each entry alone serves as a second answer. The
// later tests cover how such entries are worded and which texts count as a cadastral number or the
// beginning of one.
struct MissingCase
{
    const char* name;
    SearchKind kind;
    std::u16string list;
    std::vector<std::u16string> missing;
};

class MissingEntriesTest : public EngineFixture, public testing::WithParamInterface<MissingCase>
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        AddFile("36/36 20/36 20 100/36 20 100 1/36 20 100 1 01-02-2020.xml");
        AddFile("36/36 20/36 20 100/36 20 100 1/36 20 100 1 01-02-2020.inf");
        AddFile("36/36 20/36 20 100/36 20 100 2/36 20 100 2 03-04-2021.xml");
        AddFile("36/36 21/36 21 300/36 21 300 05-06-2022.xml");
        // A folder without files in it. Both kinds of search are expected to find nothing for 37,
        // although the folder exists.
        AddFolder("37");
    }

    void Search(SearchKind kind, const std::u16string& list)
    {
        if (kind == SearchKind::Number)
            engine->FindbyNumList(list);
        else
            engine->FindByMaskList(list);
    }
};

TEST_P(MissingEntriesTest, NamesTheEntriesThatFoundNothing)
{
    const auto& param = GetParam();
    Search(param.kind, param.list);
    // The result list of the one search above is all that tells found from missing here, together
    // with the base folder that its paths begin with.
    const auto missing = landex::app::MissingEntries(param.kind, param.list, BaseU16(), engine->GetFinedItems());
    EXPECT_EQ(missing, param.missing);

    // Each entry searched alone agrees: it is missing exactly when it finds nothing by itself.
    std::vector<std::u16string> alone;
    // Each of these searches replaces the engine's list, so they can only run once the missing
    // entries have been worked out. Entries are trimmed before the comparison because the lists
    // hold blanks around some of them, as in " 47 1 1 ".
    for (const auto& entry : SplitList(param.list)) {
        Search(param.kind, entry);
        if (engine->GetFinedItems().empty())
            alone.push_back(platform::Trim(entry));
    }
    EXPECT_EQ(missing, alone);
}

// Entries may overlap: with 36, 36 20 and 36 2* all finding files, only 36 22* is missing, since
// the base has 36 20 and 36 21. An entry given twice and found, such as 36:20, is not reported,
// and a missing one is given back as it was typed. A number search looks for folders, so the name
// of a file is missing there even though the file exists.
INSTANTIATE_TEST_SUITE_P(
    Lists, MissingEntriesTest,
    testing::Values(
        MissingCase{"FiveNumbersTwoMissing",
                    SearchKind::Mask,
                    u"36 20 100 1, 36 20 999\r\n36:21:300, 47 1 1 ,36 20 100 2",
                    {u"36 20 999", u"47 1 1"}},
        MissingCase{"OverlappingMasks", SearchKind::Mask, u"36, 36 20, 36 2*, 36 22*", {u"36 22*"}},
        MissingCase{"StarAndBlankMasks", SearchKind::Mask, u"*, 3*6, 37", {u"3*6", u"37"}},
        MissingCase{"OutsideTheBase", SearchKind::Mask, u"36 .., ..", {u"36 ..", u".."}},
        MissingCase{"FolderLookups", SearchKind::Number, u"36, 36 20 100, 36 20 100 2, 36 99, 37", {u"36 99", u"37"}},
        MissingCase{"ColonsAndTwice", SearchKind::Number, u"36:20, 36:20, 38", {u"38"}},
        MissingCase{"AFileNameNamesNoFolder",
                    SearchKind::Number,
                    u"36 20 100 1 01-02-2020.xml, 36 20 100 1",
                    {u"36 20 100 1 01-02-2020.xml"}},
        MissingCase{"EmptyList", SearchKind::Number, u"", {}}),
    [](const testing::TestParamInfo<MissingCase>& param) { return param.param.name; });

TEST(MissingEntriesText, NamesThemAfterOnePrefix)
{
    // With nothing missing there is no text at all, not a prefix on its own.
    EXPECT_EQ(landex::app::MissingEntriesText({}), u"");
    EXPECT_EQ(landex::app::MissingEntriesText({u"36 20 999", u"47 1 1"}), u"Нет в базе: 36 20 999, 47 1 1");
}

// A number being typed is a number; a text that no cadastral number starts with is told apart.
TEST(IsNumberText, TellsANumberOrItsBeginningFromOtherText)
{
    // A part may be short while it is the last one, as in "4" or "40 27 04", because it may still
    // be being typed. Colons, blanks and semicolons all separate parts, and blanks around the
    // whole do no harm.
    for (const auto* text : {u"40", u"4", u"40:27", u"40 27 04", u"40:27:040101:253", u"36:20:0000000:12",
                             u" 40:27:040101 ", u"40;27;040101;253;7"})
        EXPECT_TRUE(landex::app::IsNumberText(text)) << platform::ToUtf8(text);
    // A short part followed by another is refused, as in "4:27" or the five digits of
    // "40:27:40101:253", and so is one that is too long, as in "400" or "40:270". An empty text or
    // a lone separator is not the beginning of a number.
    for (const auto* text : {u"abc", u"40:27:40101:253", u"400", u"4:27", u"40:270", u"40:27:04010101",
                             u"40:27:040101:253/чзу1", u"40:27:040101:25a", u"", u" : "})
        EXPECT_FALSE(landex::app::IsNumberText(text)) << platform::ToUtf8(text);
}

TEST(MissingEntriesLines, PutsTheTextsThatAreNoNumberFirst)
{
    using landex::app::MissingEntriesLines;
    EXPECT_TRUE(MissingEntriesLines(SearchKind::Number, {}).empty());
    // The four entries are split over two lines and keep their order within each. 40:27:40101:253
    // goes with abc because its block has five digits, while 36 99 has the form of a number and is
    // merely not in the base.
    EXPECT_EQ(MissingEntriesLines(SearchKind::Number, {u"40:27:040101:999", u"abc", u"40:27:40101:253", u"36 99"}),
              (std::vector<std::u16string>{u"Не является кадастровым номером: abc, 40:27:40101:253",
                                           u"Нет в базе: 40:27:040101:999, 36 99"}));
    // Masks are no numbers: each missing one is simply not in the base.
    EXPECT_EQ(MissingEntriesLines(SearchKind::Mask, {u"abc*"}), (std::vector<std::u16string>{u"Нет в базе: abc*"}));
}

} // namespace
