// The content model of documents made from the published structures (tests/data/made/): every field of a parcel
// of two contours with a hole and four holders, of a block of flats owned by a city, and of a plan's parcels,
// building and zone, of a flat owned in halves, and of the register's extract about a building with its flats.
#include "app/content/ContentReader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace landex::app::content;

// Both paths start from directories the build passes in as macros, so the tests find their data
// whatever the working directory is. They are built during static initialisation, before a test
// body runs.
const fs::path Made = fs::path(LANDEX_TEST_DATA_DIR) / "made";
// This is the stylesheet from the source tree, not a copy among the test data, so a change to its
// rules shows up in these expectations at once.
const fs::path Stylesheet = fs::path(LANDEX_SOURCE_DIR) / "data/content/Content.xsl";

// Reads a document with the default options, which include the contours: the tests below find
// rings without asking for them. A test that needs other options has to call ReadContent itself,
// as the one about boundaries does.
Document Read(const char* file)
{
    return ReadContent((Made / file).u16string(), Stylesheet.u16string());
}

// Checks one point of a ring. The checks are EXPECT and not ASSERT, so a wrong number does not
// hide a wrong coordinate. The caller must have made sure that the point exists, because the
// reference is taken by index before this function runs.
void ExpectPoint(const Point& point, const char* number, double x, double y, std::optional<double> accuracy)
{
    EXPECT_EQ(point.number, number);
    // Coordinates are compared within a few units of the last place, while the accuracy below has
    // to match exactly.
    EXPECT_DOUBLE_EQ(point.x, x);
    EXPECT_DOUBLE_EQ(point.y, y);
    // An absent accuracy differs from zero: std::nullopt equals only an empty optional, so a
    // reader that filled in 0 would fail here. The point's number is added to the message because
    // neighbouring points often share one accuracy.
    EXPECT_EQ(point.accuracy, accuracy) << number;
    // The points checked here are flat, and a missing height has to stay empty instead of becoming
    // 0.
    EXPECT_EQ(point.z, std::nullopt);
}

TEST(ContentMade, ParcelOfTwoContoursWithAHoleAndFourHolders)
{
    const Document document = Read("kpzu-6.0.1-contours-shares.xml");
    EXPECT_EQ(document.family, "KPZU");
    EXPECT_EQ(document.kind, DocumentKind::Passport);
    EXPECT_EQ(document.schemaVersion, "6.0.1");
    EXPECT_EQ(document.number, "99/2017/1001");
    EXPECT_EQ(document.date, "2017-03-01");
    EXPECT_EQ(document.organisation, "ФГИС ЕГРН");
    // A fatal check has to come before the index: ASSERT leaves the test when the count is wrong,
    // whereas EXPECT would go on to read past the end of the vector.
    ASSERT_EQ(document.objects.size(), 1u);
    const Object& parcel = document.objects[0];
    EXPECT_EQ(parcel.number, "36:16:0100001:15");
    EXPECT_EQ(parcel.kind, ObjectKind::Parcel);
    EXPECT_EQ(parcel.objectType.code, "002001001000");
    EXPECT_EQ(parcel.objectType.words, "Земельный участок");
    EXPECT_EQ(parcel.status.code, "06");
    EXPECT_EQ(parcel.status.words, "Учтённый");
    EXPECT_EQ(parcel.registrationDate, "2016-05-12");
    EXPECT_EQ(parcel.address.full, "Воронежская область, р-н Новоусманский, СНТ \"Рассвет\"; участок 5");
    EXPECT_EQ(parcel.address.region, "Воронежская область");
    EXPECT_EQ(parcel.address.district, "р-н Новоусманский");
    // The value and its unit are separate fields, so 12000 means nothing without the "кв. м"
    // checked next.
    EXPECT_EQ(parcel.area.value, 12000);
    EXPECT_EQ(parcel.area.unit, "кв. м");
    EXPECT_EQ(parcel.area.inaccuracy, 38);
    EXPECT_EQ(parcel.category.code, "003001000000");
    EXPECT_EQ(parcel.category.words, "Земли сельскохозяйственного назначения");
    EXPECT_EQ(parcel.permittedUse.code, "141001000000");
    EXPECT_EQ(parcel.permittedUse.words, "Для сельскохозяйственного производства");
    EXPECT_EQ(parcel.cadastralValue, 1500000.5);
    // A missing date is an empty string, while a missing number, such as an inaccuracy or a
    // cadastral value, is an empty optional.
    EXPECT_EQ(parcel.valueDate, "");
    EXPECT_TRUE(parcel.innerNumbers.empty());
    EXPECT_TRUE(parcel.parentNumbers.empty());

    // Three persons and the municipal district, a quarter each.
    const struct
    {
        const char* name;
        Holder::Type type;
        const char* number;
        const char* date;
    } holders[] = {
        {"Иванов Иван Иванович", Holder::Type::Person, "36:16:0100001:15-36/001/2016-1", "2016-06-20"},
        {"Петрова Мария Сергеевна", Holder::Type::Person, "36:16:0100001:15-36/001/2016-2", "2016-06-20"},
        {"Сидоров Пётр", Holder::Type::Person, "36:16:0100001:15-36/001/2016-3", "2016-06-21"},
        {"Новоусманский муниципальный район Воронежской области", Holder::Type::PublicBody,
         "36:16:0100001:15-36/001/2016-4", "2016-06-22"},
    };
    // The table's length is the expected count, so a holder added to it raises the expectation as
    // well. Rights are matched to rows by position, which also fixes their order.
    ASSERT_EQ(parcel.rights.size(), std::size(holders));
    for (size_t i = 0; i < std::size(holders); ++i) {
        const Right& right = parcel.rights[i];
        EXPECT_EQ(right.type.code, "001002000000");
        EXPECT_EQ(right.type.words, "Долевая собственность");
        EXPECT_EQ(right.registrationNumber, holders[i].number);
        EXPECT_EQ(right.registrationDate, holders[i].date);
        // Shared ownership comes out as several rights with one holder apiece, not as one right
        // with four holders. The quarters therefore sit in four separate rights: 4 × 1/4 makes the
        // whole.
        ASSERT_EQ(right.holders.size(), 1u);
        EXPECT_EQ(right.holders[0].name, holders[i].name);
        EXPECT_EQ(right.holders[0].type, holders[i].type);
        EXPECT_EQ(right.holders[0].share, "1/4");
    }

    // The lease under two of the rights is one encumbrance, in the organisation's favour.
    ASSERT_EQ(parcel.encumbrances.size(), 1u);
    // The encumbrance belongs to the parcel and not to a right, so code that walks the rights will
    // not meet it there.
    const Encumbrance& lease = parcel.encumbrances[0];
    EXPECT_EQ(lease.type.code, "022006000000");
    EXPECT_EQ(lease.type.words, "Аренда");
    EXPECT_EQ(lease.registrationNumber, "36:16:0100001:15-36/001/2016-5");
    EXPECT_EQ(lease.registrationDate, "2016-07-01");
    EXPECT_EQ(lease.term, "с 01.07.2016 по 30.06.2026");
    ASSERT_EQ(lease.inFavourOf.size(), 1u);
    EXPECT_EQ(lease.inFavourOf[0].name, "ООО \"Агро\"");
    EXPECT_EQ(lease.inFavourOf[0].type, Holder::Type::Organisation);

    // Two contours; the first has its outer ring and a hole, each without its repeated closing point.
    ASSERT_EQ(parcel.contours.size(), 2u);
    const Contour& first = parcel.contours[0];
    EXPECT_EQ(first.number, "1");
    EXPECT_EQ(first.coordinateSystem, "МСК-36");
    // The outer ring comes first and the hole second. No flag checked here tells them apart, so
    // their order matters.
    ASSERT_EQ(first.rings.size(), 2u);
    EXPECT_TRUE(first.rings[0].closed);
    // Four corners and not five: closure is carried by the flag, so code that draws the ring has
    // to join point 4 back to point 1 itself.
    ASSERT_EQ(first.rings[0].points.size(), 4u);
    // Points 1 and 4 share x = 500000 and differ by 100 in y, so swapped axes would fail here.
    ExpectPoint(first.rings[0].points[0], "1", 500000, 1300000, 0.1);
    ExpectPoint(first.rings[0].points[3], "4", 500000, 1300100, 0.1);
    EXPECT_TRUE(first.rings[1].closed);
    ASSERT_EQ(first.rings[1].points.size(), 3u);
    // Point numbers are text, as "н1" shows, and cannot be parsed as integers.
    ExpectPoint(first.rings[1].points[0], "н1", 500040, 1300040, 0.2);
    ExpectPoint(first.rings[1].points[2], "н3", 500050, 1300060, 0.2);
    const Contour& second = parcel.contours[1];
    EXPECT_EQ(second.number, "2");
    ASSERT_EQ(second.rings.size(), 1u);
    ASSERT_EQ(second.rings[0].points.size(), 3u);
    // The point at index 1 is numbered "6", so a number is a label from the document and not a
    // position in the ring. This contour states no accuracy, unlike the first one, and does not
    // inherit it.
    ExpectPoint(second.rings[0].points[1], "6", 500250, 1300000, std::nullopt);
}

TEST(ContentMade, BuildingWithItsFlatsOwnedByACity)
{
    const Document document = Read("kvoks-3.0.1-building-flats.xml");
    EXPECT_EQ(document.kind, DocumentKind::Extract);
    EXPECT_EQ(document.date, "2021-05-14");
    ASSERT_EQ(document.objects.size(), 1u);
    const Object& building = document.objects[0];
    EXPECT_EQ(building.number, "40:27:020202:300");
    EXPECT_EQ(building.kind, ObjectKind::Building);
    EXPECT_EQ(building.objectType.words, "Здание");
    EXPECT_EQ(building.status.words, "Учтённый");
    EXPECT_EQ(building.registrationDate, "2012-09-03");
    // No note: the address is put together from its parts.
    EXPECT_EQ(building.address.full, "г Обнинск, ул Ленина, д 7");
    // The region is filled in although the assembled address above leaves it out, so a full postal
    // line needs both fields.
    EXPECT_EQ(building.address.region, "Калужская область");
    EXPECT_EQ(building.area.value, 1250.4);
    EXPECT_EQ(building.area.unit, "кв. м");
    // No inaccuracy is stated for this area, and that must not read as an inaccuracy of 0.
    EXPECT_EQ(building.area.inaccuracy, std::nullopt);
    EXPECT_EQ(building.permittedUse.code, "204003000000");
    EXPECT_EQ(building.permittedUse.words, "Многоквартирный дом");
    // A building has no land category, which leaves the code empty.
    EXPECT_EQ(building.category.code, "");
    EXPECT_EQ(building.cadastralValue, 41000000);
    EXPECT_EQ(building.valueDate, "2020-01-01");
    EXPECT_EQ(building.parentNumbers, std::vector<std::string>{"40:27:020202:12"});
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments. The one-element list above has no comma and needs none.
    EXPECT_EQ(building.innerNumbers,
              (std::vector<std::string>{"40:27:020202:301", "40:27:020202:302", "40:27:020202:303"}));
    ASSERT_EQ(building.rights.size(), 1u);
    EXPECT_EQ(building.rights[0].type.words, "Собственность");
    ASSERT_EQ(building.rights[0].holders.size(), 1u);
    EXPECT_EQ(building.rights[0].holders[0].name, "Муниципальное образование «Город Обнинск»");
    EXPECT_EQ(building.rights[0].holders[0].type, Holder::Type::PublicBody);
    // A sole owner has an empty share, not "1" or "1/1", so code that adds up shares has to treat
    // empty text as a case of its own.
    EXPECT_EQ(building.rights[0].holders[0].share, "");
    ASSERT_EQ(building.encumbrances.size(), 1u);
    EXPECT_EQ(building.encumbrances[0].type.words, "Ипотека");
    // The term is free text and takes more than one form: this one gives a start and a length, the
    // parcel's lease a start and an end.
    EXPECT_EQ(building.encumbrances[0].term, "с 10.10.2019 на 10 лет");
    // No size check comes first, so at() is used: an empty list throws, which the test framework
    // reports as a failure, where [] would be undefined behaviour.
    EXPECT_EQ(building.encumbrances[0].inFavourOf.at(0).name, "Акционерное общество \"Банк\"");
    EXPECT_TRUE(building.contours.empty());
}

TEST(ContentMade, FlatOfTheBuildingHalvedBetweenTwoPeople)
{
    const Document document = Read("kvoks-3.0.1-flat.xml");
    EXPECT_EQ(document.kind, DocumentKind::Extract);
    EXPECT_EQ(document.family, "KVOKS");
    EXPECT_EQ(document.number, "99/2021/3003");
    EXPECT_EQ(document.date, "2021-06-01");
    ASSERT_EQ(document.objects.size(), 1u);
    const Object& flat = document.objects[0];
    EXPECT_EQ(flat.number, "40:27:020202:302");
    EXPECT_EQ(flat.kind, ObjectKind::Room);
    EXPECT_EQ(flat.objectType.code, "002001003000");
    EXPECT_EQ(flat.objectType.words, "Помещение");
    EXPECT_EQ(flat.status.words, "Ранее учтённый");
    EXPECT_EQ(flat.registrationDate, "2012-09-10");
    EXPECT_EQ(flat.address.full, "г Обнинск, ул Ленина, д 7, кв 12");
    EXPECT_EQ(flat.address.region, "Калужская область");
    EXPECT_EQ(flat.area.value, 54.3);
    EXPECT_EQ(flat.area.unit, "кв. м");
    EXPECT_EQ(flat.permittedUse.code, "206002000000");
    EXPECT_EQ(flat.permittedUse.words, "Жилое помещение");
    EXPECT_EQ(flat.cadastralValue, 3150000.5);
    EXPECT_EQ(flat.valueDate, "2020-01-01");
    // The parent is the building, whose own document lists this flat, 40:27:020202:302, among its
    // inner numbers. The link can be followed from either side.
    EXPECT_EQ(flat.parentNumbers, std::vector<std::string>{"40:27:020202:300"});
    EXPECT_TRUE(flat.innerNumbers.empty());
    // A share stated as a fraction's parts reads as the one stated in words does.
    const struct
    {
        const char* name;
        const char* share;
        const char* number;
    } holders[] = {
        {"Петрова Анна Сергеевна", "1/2", "40-40/001-40/001/010/2014-200/1"},
        {"Петров Олег", "1/2 доли", "40-40/001-40/001/010/2014-200/2"},
    };
    ASSERT_EQ(flat.rights.size(), std::size(holders));
    for (size_t i = 0; i < std::size(holders); ++i) {
        const Right& right = flat.rights[i];
        // Both rows expect the same words, so the message needs the index to tell which right
        // failed. The registration number below differs by row and identifies itself.
        EXPECT_EQ(right.type.words, "Долевая собственность") << i;
        EXPECT_EQ(right.registrationNumber, holders[i].number);
        EXPECT_EQ(right.registrationDate, "2014-03-03") << i;
        ASSERT_EQ(right.holders.size(), 1u) << i;
        EXPECT_EQ(right.holders[0].name, holders[i].name);
        EXPECT_EQ(right.holders[0].type, Holder::Type::Person) << i;
        // Shares stay text in the document's wording: "1/2" and "1/2 доли" are equal parts but
        // unequal strings, so comparing the strings does not compare the shares.
        EXPECT_EQ(right.holders[0].share, holders[i].share) << i;
    }
    EXPECT_TRUE(flat.encumbrances.empty());
}

// The register's plan lists its boundaries as objects after its parcels, with or without their contours, and
// its block does not count them among its objects.
TEST(ContentMade, TheRegistersPlanListsItsBoundaries)
{
    const auto file = (Made / "extract-cadastral-plan-territory-boundaries.xml").u16string();
    // The second pass shows that turning contours off removes geometry only: the object count,
    // kinds, numbers and dates have to be the same in both.
    for (const bool contours : {true, false}) {
        // The designated initialiser sets this one option and leaves the others at their defaults.
        const Document document = ReadContent(file, Stylesheet.u16string(), {.contours = contours});
        ASSERT_EQ(document.objects.size(), 4u) << contours;
        // Of the four objects only the parcel is counted as inner. Indexes 2 and 3 are the
        // boundaries, and their numbers must not appear here.
        EXPECT_EQ(document.objects[0].innerNumbers, std::vector<std::string>{"40:27:0201010:1"});
        const Object& municipal = document.objects[2];
        EXPECT_EQ(municipal.kind, ObjectKind::Boundary);
        EXPECT_EQ(municipal.number, "40:00-3.1");
        EXPECT_EQ(municipal.objectType.words, "Граница муниципального образования");
        EXPECT_EQ(municipal.registrationDate, "2012-10-24");
        ASSERT_EQ(municipal.contours.size(), contours ? 1u : 0u);
        // Without this condition the pass that skips contours would index an empty vector.
        if (contours) {
            EXPECT_EQ(municipal.contours[0].coordinateSystem, "МСК-Тест зона 1");
            ASSERT_EQ(municipal.contours[0].rings.at(0).points.size(), 3u);
            ExpectPoint(municipal.contours[0].rings[0].points[2], "3", 500200, 2200100, std::nullopt);
        }
        const Object& settlement = document.objects[3];
        EXPECT_EQ(settlement.kind, ObjectKind::Boundary);
        EXPECT_EQ(settlement.number, "40:27-4.2");
        EXPECT_EQ(settlement.objectType.code, "4");
        // This boundary has no contours in either pass, so an empty list does not reveal whether
        // geometry was left out on request or was never in the document.
        EXPECT_TRUE(settlement.contours.empty());
    }
}

TEST(ContentMade, PlanListsItsParcelsBuildingAndZone)
{
    const Document document = Read("kpt-10.0.1-parcels-zone.xml");
    EXPECT_EQ(document.kind, DocumentKind::Plan);
    EXPECT_EQ(document.number, "99/2022/3003");
    // Five objects: the block at 0, parcels at 1 and 2, the building at 3 and the zone at 4. The
    // checks below rely on these positions, though they take the block last.
    ASSERT_EQ(document.objects.size(), 5u);
    const Object& first = document.objects[1];
    EXPECT_EQ(first.number, "50:20:0010101:1");
    EXPECT_EQ(first.status.words, "Ранее учтённый");
    EXPECT_EQ(first.address.district, "р-н Одинцовский");
    EXPECT_EQ(first.address.region, "Московская область");
    EXPECT_EQ(first.area.value, 600);
    EXPECT_EQ(first.area.inaccuracy, 9);
    EXPECT_EQ(first.category.words, "Земли населённых пунктов");
    // The document's own words come before the dictionary's.
    EXPECT_EQ(first.permittedUse.code, "141003000000");
    EXPECT_EQ(first.permittedUse.words, "для ведения личного подсобного хозяйства");
    EXPECT_EQ(first.cadastralValue, 900000);
    ASSERT_EQ(first.contours.size(), 1u);
    EXPECT_EQ(first.contours[0].coordinateSystem, "МСК-50");
    EXPECT_EQ(first.contours[0].rings.at(0).points.size(), 3u);

    const Object& second = document.objects[2];
    EXPECT_EQ(second.number, "50:20:0010101:2");
    // This differs from the first parcel's wording only in its capital letter. The comparison
    // minds case, so it tells the two sources of words apart.
    EXPECT_EQ(second.permittedUse.words, "Для ведения личного подсобного хозяйства");
    // A parcel without a cadastral value gives an empty optional, so it cannot be mistaken for one
    // valued at 0.
    EXPECT_EQ(second.cadastralValue, std::nullopt);
    EXPECT_TRUE(second.contours.empty());

    const Object& building = document.objects[3];
    EXPECT_EQ(building.kind, ObjectKind::Building);
    EXPECT_EQ(building.number, "50:20:0010101:50");
    EXPECT_EQ(building.permittedUse.words, "Жилой дом");
    EXPECT_EQ(building.area.value, 84.2);

    const Object& zone = document.objects[4];
    EXPECT_EQ(zone.kind, ObjectKind::Zone);
    EXPECT_EQ(zone.number, "50.20.2.15");
    EXPECT_EQ(zone.objectType.words, "Охранная зона ВЛ-10 кВ");
    ASSERT_EQ(zone.contours.size(), 1u);
    // A line of two points is no closed ring.
    EXPECT_FALSE(zone.contours[0].rings.at(0).closed);
    // Both points stay, since only a repeated closing point is dropped. Indexing with [0] is sound
    // here because at(0) on the line above would already have thrown.
    EXPECT_EQ(zone.contours[0].rings[0].points.size(), 2u);

    // The block first, with its area, its boundary and the objects it lists (not its zones).
    const Object& block = document.objects[0];
    EXPECT_EQ(block.kind, ObjectKind::Block);
    EXPECT_EQ(block.number, "50:20:0010101");
    // The area is kept in the document's own unit and not converted: 12.5 га is 125000 square
    // metres, while the parcels' areas are in square metres. Code that compares areas has to read
    // the unit first.
    EXPECT_EQ(block.area.value, 12.5);
    EXPECT_EQ(block.area.unit, "га");
    EXPECT_EQ(block.innerNumbers, (std::vector<std::string>{"50:20:0010101:1", "50:20:0010101:2", "50:20:0010101:50"}));
    ASSERT_EQ(block.contours.size(), 1u);
    EXPECT_EQ(block.contours[0].coordinateSystem, "МСК-50");
    EXPECT_EQ(block.contours[0].rings.at(0).points.size(), 4u);
    EXPECT_TRUE(block.contours[0].rings[0].closed);
}

// The register's layout names the rooms and parking spaces inside a building and the parcel it stands on.
TEST(ContentMade, RegistersBuildingNamesItsRoomsAndParcel)
{
    // The building number is the same as in the older extract above, but the parent parcel, the
    // dates and the value differ. The two documents are independent, so expectations cannot be
    // copied between them.
    const Document document = Read("extract-about-property-build.xml");
    EXPECT_EQ(document.kind, DocumentKind::Extract);
    EXPECT_EQ(document.number, "КУВИ-001/2023-1000001");
    EXPECT_EQ(document.date, "2023-05-04");
    ASSERT_EQ(document.objects.size(), 1u);
    const Object& building = document.objects[0];
    EXPECT_EQ(building.kind, ObjectKind::Building);
    EXPECT_EQ(building.number, "40:27:020202:300");
    EXPECT_EQ(building.registrationDate, "2012-03-01");
    EXPECT_EQ(building.address.full, "Калужская область, г. Обнинск, ул. Лесная, д. 3");
    EXPECT_EQ(building.area.value, 1250.4);
    EXPECT_EQ(building.permittedUse.words, "Жилой дом");
    EXPECT_EQ(building.cadastralValue, 25000000.5);
    // Rooms and parking spaces share one list, which does not say which is which.
    EXPECT_EQ(building.innerNumbers,
              (std::vector<std::string>{"40:27:020202:301", "40:27:020202:302", "40:27:020202:350"}));
    EXPECT_EQ(building.parentNumbers, std::vector<std::string>{"40:27:020202:10"});
    ASSERT_EQ(building.rights.size(), 1u);
    EXPECT_EQ(building.rights[0].type.words, "Долевая собственность");
    EXPECT_EQ(building.rights[0].registrationDate, "2015-06-10");
    ASSERT_EQ(building.rights[0].holders.size(), 1u);
    EXPECT_EQ(building.rights[0].holders[0].name, "Иванова Анна Петровна");
    EXPECT_EQ(building.rights[0].holders[0].type, Holder::Type::Person);
    // One right of 1/2 is all this document gives, so listed shares need not add up to a whole.
    EXPECT_EQ(building.rights[0].holders[0].share, "1/2");
}

} // namespace
