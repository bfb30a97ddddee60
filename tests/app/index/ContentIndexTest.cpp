/*
 * Runs the content index against a small tree of stored documents and checks what searches, rows
 * and counts give back. Documents reach the index in three ways: by a walk of the tree, by being
 * named to it, or from the journal that programs leave for one another. The tests tell these apart
 * by the walked, stored and removed results and by the fixture's count of reads. Fixture state is
 * shared by the whole test, so files are put in place before the call that should find them, and
 * an index is closed before its file is reopened or deleted.
 */
#include "IndexFixture.h"
#include "app/index/IndexQuery.h"
#include "app/index/Journal.h"

#include <gtest/gtest.h>

#include <thread>

namespace landex::app::index::test {
namespace {

using Names = std::vector<std::string>;

// A small base: two extracts of parcels of one block, a plan of that block that alone lists a third parcel,
// and an extract of a building standing on the first parcel.
class SmallBase : public IndexFixture
{
protected:
    // Writes four documents and only then opens and refreshes the index, so each test starts with
    // all four held. Only the first extract spells out the use with «строительства»; the plan
    // lists the same parcel with a short form, which lets a search for two words tell them apart.
    void SetUp() override
    {
        Put("72/72 17/72 17 0201001/72 17 0201001 45/45 2016-01-10.xml",
            Extract("72:17:0201001:45", "2016-01-10",
                    Parcel("72:17:0201001:45", "Тюменская обл., г. Тюмень, ул. Садовая, д. 5",
                           "Земли населённых пунктов", "Для индивидуального жилищного строительства",
                           {Person("Иванов Иван Иванович")})));
        Put("72/72 17/72 17 0201001/72 17 0201001 46/46 2018-03-02.xml",
            Extract("72:17:0201001:46", "2018-03-02",
                    Parcel("72:17:0201001:46", "Тюменская обл., г. Тюмень, ул. Лесная, д. 1",
                           "Земли сельскохозяйственного назначения", "Для ведения личного подсобного хозяйства",
                           {Organisation("ООО «Садовод»")})));
        Put("72/72 17/72 17 0201001/0201001 2020-05-05.xml",
            Plan("72:17:0201001", "2020-05-05",
                 {Parcel("72:17:0201001:45", "ул. Садовая, д. 5", "Земли населённых пунктов", "ИЖС"),
                  Parcel("72:17:0201001:77", "ул. Полевая", "Земли населённых пунктов", "Огородничество")}));
        // It has no category, use or holder, so it is met by its address and, through
        // parentNumbers, by the number of the parcel it stands on.
        content::Object building;
        building.number = "72:17:0201001:300";
        building.kind = content::ObjectKind::Building;
        building.address.full = "г. Тюмень, ул. Садовая, д. 5, стр. 1";
        building.parentNumbers = {"72:17:0201001:45"};
        Put("72/72 17/72 17 0201001/72 17 0201001 300/300 2019-07-07.xml",
            Extract(building.number, "2019-07-07", building));
        index_ = Open();
        index_->Refresh();
    }

    // Tests that reopen the same file reset this first, so the old index is closed before the new
    // one opens.
    std::unique_ptr<ContentIndex> index_;
};

// One search and the file names it must give, in order.
struct SearchCase
{
    // Printed when the case fails.
    const char* what;
    Field field;
    // All of them must be met within one object of a document.
    std::vector<std::u16string> words;
    Names expected; // newest first
};

class SearchByContent : public SmallBase, public ::testing::WithParamInterface<SearchCase>
{
};

// The order is compared too, so this also holds the results to newest first.
TEST_P(SearchByContent, FindsTheDocumentsThatSayIt)
{
    EXPECT_EQ(Find(*index_, GetParam().field, GetParam().words), GetParam().expected) << GetParam().what;
}

// Words match by their beginning, numbers by whole parts: «Садов» finds «Садовая», while
// 72:17:020100 does not find the block 72:17:0201001. A block's number finds whatever lies in it,
// here all four documents. The field matters as well: «Садовод» is a holder's name, so an address
// search for it is empty, and «Садов» in addresses does not bring in that holder's extract.
INSTANTIATE_TEST_SUITE_P(
    Words, SearchByContent,
    ::testing::Values(
        SearchCase{"an address word in another case",
                   Field::Address,
                   {u"садовая"},
                   {"0201001 2020-05-05.xml", "300 2019-07-07.xml", "45 2016-01-10.xml"}},
        SearchCase{"capitals",
                   Field::Any,
                   {u"САДОВАЯ"},
                   {"0201001 2020-05-05.xml", "300 2019-07-07.xml", "45 2016-01-10.xml"}},
        SearchCase{"a prefix",
                   Field::Address,
                   {u"Садов"},
                   {"0201001 2020-05-05.xml", "300 2019-07-07.xml", "45 2016-01-10.xml"}},
        SearchCase{"a holder's word is not an address", Field::Address, {u"Садовод"}, {}},
        SearchCase{"a holder", Field::Holder, {u"садовод"}, {"46 2018-03-02.xml"}},
        SearchCase{"a person", Field::Holder, {u"иванов"}, {"45 2016-01-10.xml"}},
        SearchCase{"a category", Field::Category, {u"сельскохозяйственного"}, {"46 2018-03-02.xml"}},
        SearchCase{"ё written as е", Field::Category, {u"НАСЕЛЕННЫХ"}, {"0201001 2020-05-05.xml", "45 2016-01-10.xml"}},
        SearchCase{"ё as written", Field::Category, {u"населённых"}, {"0201001 2020-05-05.xml", "45 2016-01-10.xml"}},
        SearchCase{"a use", Field::Use, {u"огородничество"}, {"0201001 2020-05-05.xml"}},
        SearchCase{"every word in one object", Field::Any, {u"садовая", u"строительства"}, {"45 2016-01-10.xml"}},
        SearchCase{"words of two objects are not one object", Field::Any, {u"лесная", u"полевая"}, {}},
        SearchCase{"a number only in a plan", Field::Number, {u"72:17:0201001:77"}, {"0201001 2020-05-05.xml"}},
        SearchCase{"a number: its extracts, the plan, the building on it",
                   Field::Any,
                   {u"72:17:0201001:45"},
                   {"0201001 2020-05-05.xml", "300 2019-07-07.xml", "45 2016-01-10.xml"}},
        SearchCase{"a number written with semicolons", Field::Number, {u"72;17;0201001;46"}, {"46 2018-03-02.xml"}},
        SearchCase{"a block: every document of it",
                   Field::Number,
                   {u"72:17:0201001"},
                   {"0201001 2020-05-05.xml", "300 2019-07-07.xml", "46 2018-03-02.xml", "45 2016-01-10.xml"}},
        SearchCase{"a number and a word", Field::Any, {u"72:17:0201001:45", u"строительства"}, {"45 2016-01-10.xml"}},
        SearchCase{"a number part is no whole number", Field::Number, {u"72:17:020100"}, {}}));

// Query syntax in the user's words stays text: nothing raises, nothing widens the search.
TEST_F(SmallBase, QuerySyntaxInWordsIsText)
{
    // Each text has a meaning in SQL or in SQLite's full-text queries: quotes, OR, NEAR, a column
    // filter, a star, a statement end.
    for (const std::u16string word : {u"\"", u"садовая\" OR \"лесная", u"NEAR(садовая лесная)", u"*", u"{holder}:",
                                      u"садовая OR", u"-", u"^садовая", u"(", u"'; DROP TABLE documents; --"}) {
        std::vector<std::string> found;
        EXPECT_NO_THROW(found = Find(*index_, Field::Any, {word})) << platform::ToUtf8(word);
        // Three is what the plain word «садовая» finds, so a larger result would mean that the
        // text had widened the search.
        EXPECT_LE(found.size(), 3u) << platform::ToUtf8(word);
    }
    // All four are still held, so the words ran as no statement.
    EXPECT_EQ(index_->DocumentCount(), 4u);
    // Taken as an operator, OR would find documents of either street; taken as text, it is a
    // phrase that no object contains.
    EXPECT_EQ(Find(*index_, Field::Any, {u"садовая\" OR \"лесная"}), Names{});
}

TEST(IndexQuery, QuotesEveryWordAsAPrefixPhrase)
{
    // A word becomes a quoted phrase with a star for the prefix, a quote inside it is doubled, and
    // the words are joined by AND.
    EXPECT_EQ(MatchExpression(Field::Address, {u"ул.Садовая", u"a\"b"}),
              "{address} : \"ул.Садовая\" * AND {address} : \"a\"\"b\" *");
    // A cadastral number is left out of the word expression, and so is a word of punctuation only;
    // with nothing left the expression is empty.
    EXPECT_EQ(MatchExpression(Field::Any, {u"72:17:1:2", u"..."}), "");
    EXPECT_EQ(NumberWords(Field::Address, {u"72:17:1:2"}), std::vector<std::string>{});
    // A trailing colon is dropped, as while a number is still being typed. An empty part in the
    // middle, or a single part, makes it no number.
    EXPECT_EQ(CadastralNumberWord(u"72:17:"), "72:17");
    EXPECT_EQ(CadastralNumberWord(u"72::17"), std::nullopt);
    EXPECT_EQ(CadastralNumberWord(u"72"), std::nullopt);
}

// A plan is filed by its block, which its content names as no object: the block is the plan's first object,
// so a plan that lists no parcel is found by its block too.
TEST_F(SmallBase, APlansBlockIsAnObjectOfItsOwn)
{
    Put("73/73 1/73 1 1/1 2021-01-01.xml", Plan("73:1:1", "2021-01-01", {}));
    // The plan came after SetUp's refresh, so the tree is walked again to take it in.
    index_->Rescan();
    EXPECT_EQ(Find(*index_, Field::Number, {u"73:1:1"}), Names{"1 2021-01-01.xml"});
    const auto hits = index_->Search({Field::Number, {u"72:17:0201001"}});
    // Guards the front() calls below. The plan of 2020 is the newest document of the block, so it
    // comes first.
    ASSERT_FALSE(hits.empty());
    ASSERT_EQ(hits.front().row.kind, content::DocumentKind::Plan);
    EXPECT_EQ(hits.front().row.number, "72:17:0201001");
    std::vector<std::string> objects;
    for (const auto& object : hits.front().objects)
        objects.push_back(object.number);
    // The block comes ahead of the parcels, which keep the plan's order.
    EXPECT_EQ(objects, (Names{"72:17:0201001", "72:17:0201001:45", "72:17:0201001:77"}));
    EXPECT_EQ(hits.front().objects.front().kind, content::ObjectKind::Block);
}

TEST_F(SmallBase, RowsSayWhatEachDocumentIs)
{
    const auto plan = base_ / "72/72 17/72 17 0201001/0201001 2020-05-05.xml";
    const auto parcel = base_ / "72/72 17/72 17 0201001/72 17 0201001 46/46 2018-03-02.xml";
    // The third path is not in the index and gives no row, hence two rows for three paths.
    auto rows = index_->Rows({plan.u16string(), parcel.u16string(), (base_ / "none.xml").u16string()});
    ASSERT_EQ(rows.size(), 2u);
    // Sorted here so that the test does not lean on the order of Rows; ISO dates sort as text,
    // which puts the extract of 2018 before the plan of 2020.
    std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.date < b.date; });
    EXPECT_EQ(rows[0].kind, content::DocumentKind::Extract);
    EXPECT_EQ(rows[0].place, "Тюменская обл., г. Тюмень, ул. Лесная, д. 1");
    EXPECT_EQ(rows[0].area, 1200.0);
    EXPECT_EQ(rows[0].verdict, "Подпись верна");
    EXPECT_EQ(rows[1].kind, content::DocumentKind::Plan);
    // A plan is placed by its block's number and has no area of its own, where an extract shows
    // its object's address and area.
    EXPECT_EQ(rows[1].place, "72:17:0201001");
    EXPECT_EQ(rows[1].area, std::nullopt);
}

// A list's documents read into an index that was never walked: only those not held, or changed, are read.
TEST_F(IndexFixture, AddReadsOnlyWhatTheIndexDoesNotHold)
{
    const auto a = Put("1/1 2/a.xml", Extract("1:2:3:1", "2020-01-01", Parcel("1:2:3:1", "ул. Первая", "", "")));
    const auto b = Put("1/1 2/b.xml", Extract("1:2:3:2", "2020-01-02", Parcel("1:2:3:2", "ул. Вторая", "", "")));
    auto index = Open();
    EXPECT_EQ(index->Add({a.u16string()}), 1u);
    // Documents added by name do not stand for a walk: the index still knows that it has not seen
    // the whole tree.
    EXPECT_TRUE(index->NeedsWalk());
    // The first is held already and the third does not exist, so only the second is counted.
    EXPECT_EQ(index->Add({a.u16string(), b.u16string(), (base_ / "gone.xml").u16string()}), 1u);
    // Makes the file longer, so its size differs and not only its time.
    testsupport::WriteText(a, "<doc>changed, and longer than before</doc>");
    EXPECT_EQ(index->Add({a.u16string(), b.u16string()}), 1u);
    // Reading a document again replaces its row and adds none.
    EXPECT_EQ(index->Rows({a.u16string(), b.u16string()}).size(), 2u);
}

// A list's reading stopped part-way (the list closed or filled anew) keeps the documents read before, whole,
// and reads nothing after; the next list's reading takes up the rest.
TEST_F(IndexFixture, AddStopsAtTheCancelFlagKeepingWhatItRead)
{
    std::vector<std::u16string> listed;
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        listed.push_back(Put("1/1 2/1 2 3/" + n + ".xml",
                             Extract("1:2:3:" + n, "2020-01-01", Parcel("1:2:3:" + n, "ул. Номер" + n, "", "")))
                             .u16string());
    }
    std::atomic<bool> cancel{false};
    // Raises the flag during the 70th read. That document is still stored, and the flag is heeded
    // before the 71st, so the index ends with номер0 to номер69.
    onRead_ = [&] {
        if (reads_ == 70)
            cancel = true;
    };
    auto index = Open();
    EXPECT_EQ(index->Add(listed, &cancel), 70u);
    EXPECT_EQ(reads_, 70);
    EXPECT_EQ(index->DocumentCount(), 70u);
    EXPECT_EQ(Find(*index, Field::Address, {u"номер69"}), Names{"69.xml"});
    EXPECT_EQ(Find(*index, Field::Address, {u"номер70"}), Names{});
    onRead_ = nullptr;
    // Left raised, the flag would stop the second reading too.
    cancel = false;
    // 100 listed less the 70 held: the first part is not read again.
    EXPECT_EQ(index->Add(listed, &cancel), 30u);
    EXPECT_EQ(index->DocumentCount(), 100u);
    EXPECT_EQ(Find(*index, Field::Address, {u"номер99"}), Names{"99.xml"});
}

TEST_F(IndexFixture, AnUnreadableDocumentIsListedByNameOnly)
{
    const auto path = base_ / "1/1 2/x.xml";
    // Written straight to the tree, with content no reader can take in.
    testsupport::WriteText(path, "<broken");
    auto index = Open();
    // Counted as unreadable, yet it keeps a row with `read` false, so it can still be listed by
    // its name.
    EXPECT_EQ(index->Refresh().unreadable, 1u);
    const auto rows = index->Rows({path.u16string()});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].read);
}

TEST_F(SmallBase, IsTheUsersOwnFile)
{
    // Exactly read and write for the owner: any right for the group or others fails the test.
    EXPECT_EQ(fs::status(cache_ / "index.sqlite").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SmallBase, DeletedIndexIsMadeAgainFromTheTree)
{
    const Names before = Find(*index_, Field::Any, {u"садовая"});
    // Closes the database before its files are removed, so no open connection still holds them.
    index_.reset();
    fs::remove(cache_ / "index.sqlite");
    // SQLite's companion files go with the database; an old write-ahead log must not be left
    // beside a new one.
    fs::remove(cache_ / "index.sqlite-wal");
    fs::remove(cache_ / "index.sqlite-shm");
    index_ = Open();
    EXPECT_TRUE(index_->Refresh().walked);
    EXPECT_EQ(Find(*index_, Field::Any, {u"садовая"}), before);
}

TEST_F(SmallBase, AnUnchangedBaseIsNotWalkedOrReadAgain)
{
    // SetUp has already read the four documents, so the count is compared with this and not with
    // zero.
    const int reads = reads_;
    const auto result = index_->Refresh();
    EXPECT_FALSE(result.walked);
    EXPECT_EQ(result.stored, 0u);
    EXPECT_EQ(reads_, reads);
}

// Another program with an index of its own stores a document: this index finds it in the journal, no walk.
TEST_F(SmallBase, ADocumentStoredByAnotherProgramIsFoundFromTheJournal)
{
    // A second program: its own index file and its own name in the journal. It refreshes before
    // the document is put in place, so the document reaches it through Stored.
    auto other = Open("other.sqlite", "b");
    other->Refresh();
    const auto added = Put("72/72 17/72 17 0201001/72 17 0201001 77/77 2021-01-01.xml",
                           Extract("72:17:0201001:77", "2021-01-01",
                                   Parcel("72:17:0201001:77", "ул. Полевая, д. 9", "Земли запаса", "Запас")));
    other->Stored({added.u16string()});
    EXPECT_EQ(Find(*other, Field::Any, {u"запас"}), Names{"77 2021-01-01.xml"});

    // One document stored without a walk shows that it came by way of the journal.
    const auto result = index_->Refresh();
    EXPECT_FALSE(result.walked);
    EXPECT_EQ(result.stored, 1u);
    EXPECT_EQ(Find(*index_, Field::Any, {u"запас"}), Names{"77 2021-01-01.xml"});
    // The plan of 2020 lists this parcel as well, so it follows the new extract.
    EXPECT_EQ(Find(*index_, Field::Number, {u"72:17:0201001:77"}),
              (Names{"77 2021-01-01.xml", "0201001 2020-05-05.xml"}));
}

TEST_F(SmallBase, AChangedDocumentIsReadAgainFromTheJournal)
{
    // Gives the same path new content for the reader; the next line makes the file itself differ
    // from the one the index knows.
    auto path = Put(
        "72/72 17/72 17 0201001/72 17 0201001 46/46 2018-03-02.xml",
        Extract("72:17:0201001:46", "2018-03-02", Parcel("72:17:0201001:46", "ул. Новая", "Земли запаса", "Запас")));
    testsupport::WriteText(path, "<doc>changed, and longer than before</doc>");
    // A short-lived index under another name, needed only for the journal entry it leaves.
    Open("other.sqlite", "b")->Stored({path.u16string()});
    index_->Refresh();
    // The old words must go along with the new ones coming in, or a search would find text the
    // document no longer has.
    EXPECT_EQ(Find(*index_, Field::Address, {u"лесная"}), Names{});
    EXPECT_EQ(Find(*index_, Field::Address, {u"новая"}), Names{"46 2018-03-02.xml"});
}

TEST_F(SmallBase, ADocumentGoneFromTheTreeLeavesTheIndex)
{
    const auto journaled = base_ / "72/72 17/72 17 0201001/72 17 0201001 46/46 2018-03-02.xml";
    const auto byHand = base_ / "72/72 17/72 17 0201001/72 17 0201001 45/45 2016-01-10.xml";
    // A document another importer put in the journal and that is gone when it is read.
    AppendToJournal(base_.u16string(), u"b", {"72/72 17/72 17 0201001/72 17 0201001 46/46 2018-03-02.xml"});
    // Removed after its journal entry is made, so the refresh meets an entry whose file is gone
    // and drops the row.
    fs::remove(journaled);
    EXPECT_EQ(index_->Refresh().removed, 1u);
    EXPECT_EQ(index_->DocumentCount(), 3u);
    // One removed by hand: a search that meets it drops it, and a walk does.
    fs::remove(byHand);
    // The search itself finds the file missing, leaves it out and drops its row: the count falls
    // to 2 with no refresh between.
    EXPECT_EQ(Find(*index_, Field::Holder, {u"иванов"}), Names{});
    EXPECT_EQ(index_->DocumentCount(), 2u);
    // Nothing is left for the walk to remove, since the search has done it.
    EXPECT_EQ(index_->Rescan().removed, 0u);
    fs::remove(base_ / "72/72 17/72 17 0201001/0201001 2020-05-05.xml");
    EXPECT_EQ(index_->Rescan().removed, 1u);
    // Only the building's extract remains: 4 less one by journal, one by search and one by walk.
    EXPECT_EQ(index_->DocumentCount(), 1u);
}

TEST_F(SmallBase, PersonsLeftOutWhileTheSettingIsOff)
{
    index_.reset();
    // The last argument turns the storing of persons off.
    index_ = Open("index.sqlite", "a", false);
    // Opening with the setting off is enough to lose names stored earlier; no refresh is needed.
    // Organisations stay.
    EXPECT_EQ(Find(*index_, Field::Holder, {u"иванов"}), Names{});
    EXPECT_EQ(Find(*index_, Field::Holder, {u"садовод"}), Names{"46 2018-03-02.xml"});
    // Documents indexed while it is off have none either; on again, they are read with them.
    const auto added = Put("72/72 17/72 17 0201001/72 17 0201001 78/78 2022-01-01.xml",
                           Extract("72:17:0201001:78", "2022-01-01",
                                   Parcel("72:17:0201001:78", "ул. Новая", "", "", {Person("Петров Пётр")})));
    index_->Stored({added.u16string()});
    EXPECT_EQ(Find(*index_, Field::Holder, {u"петров"}), Names{});
    index_.reset();
    index_ = Open("index.sqlite", "a", true);
    // Brings back both names: the one dropped at the opening and the one never stored while the
    // setting was off.
    index_->Refresh();
    EXPECT_EQ(Find(*index_, Field::Holder, {u"петров"}), Names{"78 2022-01-01.xml"});
    EXPECT_EQ(Find(*index_, Field::Holder, {u"иванов"}), Names{"45 2016-01-10.xml"});
}

// A walk stopped part-way leaves whole documents only; the next refresh takes it up and ends with the rows
// of an uninterrupted walk.
TEST_F(IndexFixture, AnInterruptedBuildIsResumedWithoutAWrongRow)
{
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        Put("1/1 2/1 2 3/1 2 3 " + n + "/" + n + ".xml",
            Extract("1:2:3:" + n, "2020-01-01", Parcel("1:2:3:" + n, "ул. Номер" + n, "Земли", "Использование")));
    }
    // Stops the walk during its 45th read; that document is still stored whole.
    std::atomic<bool> cancel{false};
    onRead_ = [&] {
        if (reads_ == 45)
            cancel = true;
    };
    auto index = Open();
    const auto first = index->Refresh(&cancel);
    EXPECT_TRUE(first.cancelled);
    // A walk cut short must not pass for a finished one, or the next refresh would leave the rest
    // unread.
    EXPECT_FALSE(first.walked);
    EXPECT_EQ(index->DocumentCount(), 45u);
    onRead_ = nullptr;
    cancel = false;
    const auto second = index->Refresh(&cancel);
    EXPECT_TRUE(second.walked);
    // 100 less 45: what the first walk stored is not read again.
    EXPECT_EQ(second.stored, 55u);

    // Built in one go from the same tree, as the measure for the resumed index.
    auto whole = Open("whole.sqlite");
    whole->Refresh();
    for (int i = 0; i < 100; i += 7) {
        const std::u16string word = u"номер" + platform::FromUtf8(std::to_string(i));
        EXPECT_EQ(Find(*index, Field::Address, {word}), Find(*whole, Field::Address, {word}));
        // «номер7» begins the words of 7 and 70…79.
        EXPECT_EQ(Find(*index, Field::Address, {word}).size(), i > 0 && i < 10 ? 11u : 1u);
    }
    EXPECT_EQ(index->DocumentCount(), 100u);
}

// Two programs of one user update one index at once: each stores its documents, neither loses the other's.
TEST_F(IndexFixture, TwoProgramsUpdateOneIndexAtOnce)
{
    fs::create_directories(base_);
    // One refresh of the empty base before the threads start, so both open an index that already
    // exists.
    Open()->Refresh();
    // Each thread has its own index object on the one file. The name goes into the journal and
    // into the document names (a0, b0), so the two never write the same document. Refreshing after
    // each store makes each program read the other's journal while both are writing.
    const auto program = [&](const std::string& who) {
        auto index = Open("index.sqlite", who);
        for (int i = 0; i < 30; ++i) {
            const std::string n = who + std::to_string(i);
            const auto path = Put("9/9 9/" + n + ".xml",
                                  Extract("9:9:" + n, "2020-01-01", Parcel("9:9:1", "ул. " + n, "Земли", "Нет")));
            index->Stored({path.u16string()});
            index->Refresh();
        }
    };
    std::thread a(program, "a");
    std::thread b(program, "b");
    a.join();
    b.join();
    auto index = Open();
    index->Refresh();
    // Two programs of 30 documents each; a lost write would leave fewer.
    EXPECT_EQ(index->DocumentCount(), 60u);
    EXPECT_EQ(Find(*index, Field::Address, {u"b29"}), Names{"b29.xml"});
    // One journal file for each program name, however many index objects were opened.
    EXPECT_EQ(JournalFiles(base_.u16string()).size(), 2u);
}

} // namespace
} // namespace landex::app::index::test
