// The comparison of two documents of one object: each kind of change found and worded, nothing else.
#include "app/history/Comparison.h"
#include "app/history/ChangeText.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace landex::app;
using history::Change;
using history::Language;

// Extract() puts it into the parcel and the tests pass it to Compare, so both documents and the
// call speak of one object.
constexpr char Number[] = "72:17:0201001:45";

// Sets only the number and the coordinates; whatever else a Point holds keeps its default, alike
// in both documents.
content::Point PointAt(std::string number, double x, double y)
{
    content::Point point;
    point.number = std::move(number);
    point.x = x;
    point.y = y;
    return point;
}

// The share is text as a document writes it, such as "1/2"; left empty, the holder has none
// stated.
content::Holder HolderOf(const char* name, const char* share = "",
                         content::Holder::Type type = content::Holder::Type::Person)
{
    content::Holder holder;
    holder.type = type;
    holder.name = name;
    holder.share = share;
    return holder;
}

// The one in whose favour it stands is entered here as an organisation, a single holder without a
// share.
content::Encumbrance EncumbranceOf(content::Coded type, const char* number, const char* inFavourOf)
{
    content::Encumbrance encumbrance;
    encumbrance.type = std::move(type);
    encumbrance.registrationNumber = number;
    encumbrance.inFavourOf.push_back(HolderOf(inFavourOf, "", content::Holder::Type::Organisation));
    return encumbrance;
}

// The corners go round from (x, y), first along x, so index 2 is the far corner (x + side, y +
// side), the one a case below moves. The first point is not repeated at the end, and the numbers
// run on from firstNumber: the hole, started at 5, has 5 to 8 after the outer ring's 1 to 4.
content::Ring Square(double x, double y, double side, int firstNumber)
{
    content::Ring ring;
    const double corners[4][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    for (int i = 0; i < 4; ++i)
        ring.points.push_back(PointAt(std::to_string(firstNumber + i), corners[i][0], corners[i][1]));
    return ring;
}

// The baseline of every comparison here. Each call builds a separate document, so a test may edit
// its newer one and leave the older as it was. The expected lines quote these values, so a change
// here must be carried into them.
content::Document Extract()
{
    content::Object parcel;
    parcel.number = Number;
    parcel.kind = content::ObjectKind::Parcel;
    parcel.status = {"06", "учтенный"};
    parcel.address.full = "Тюменская область, р-н Тюменский, ул. Садовая, д. 5";
    parcel.area.value = 1200;
    parcel.area.unit = "кв. м";
    parcel.category = {"003001000000", "Земли населенных пунктов"};
    parcel.permittedUse = {"", "для ведения личного подсобного хозяйства"};
    parcel.cadastralValue = 1000000;
    parcel.valueDate = "2022-01-01";
    content::Right right;
    right.type = {"001002000000", "Общая долевая собственность"};
    right.holders = {HolderOf("Иванов И. И.", "1/2"), HolderOf("Сидоров С. С.", "1/2")};
    parcel.rights.push_back(right);
    parcel.encumbrances.push_back(
        EncumbranceOf({"022006000000", "Ипотека"}, "72:17:0201001:45-72/041/2020-3", "ПАО Банк"));
    // The outline is 40 × 40 less a 5 × 5 hole, 1575 in all; the stated area of 1200 is a value of
    // its own and does not follow from it.
    content::Contour contour;
    contour.coordinateSystem = "МСК-72, зона 1";
    contour.rings.push_back(Square(0, 0, 40, 1));
    contour.rings.push_back(Square(10, 10, 5, 5)); // a hole
    parcel.contours.push_back(contour);
    content::Document document;
    document.kind = content::DocumentKind::Extract;
    document.objects.push_back(parcel);
    return document;
}

// Gives a reference into the document, so an edit through it changes the document itself. The
// document must hold an object, since front() of an empty vector is undefined.
content::Object& Parcel(content::Document& document)
{
    return document.objects.front();
}

// One edit of the baseline and what the comparison must say of it. Lines may be expected with
// `changed` false: a remark, such as that boundaries were not compared, is worded but is no
// change.
struct Case
{
    // Becomes the end of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void(content::Document&)> change;
    std::vector<const char*> lines; // Russian, in the comparison's order
    bool changed = true;
};

class ComparisonCase : public testing::TestWithParam<Case>
{
};

// Compares whole vectors, so a line too many, a line missing or another order fails just as a
// wrong wording does.
TEST_P(ComparisonCase, FindsAndWordsEachChangeAndNothingElse)
{
    const auto older = Extract();
    auto newer = Extract();
    GetParam().change(newer);

    const auto changes = history::Compare(older, newer, Number);

    std::vector<std::string> lines;
    bool anyChange = false;
    for (const auto& change : changes) {
        lines.push_back(history::ChangeText(change, Language::Russian));
        anyChange = anyChange || history::IsChange(change);
    }
    // The range constructor turns the literals into std::string, so texts are compared and not
    // pointers.
    EXPECT_EQ(lines, std::vector<std::string>(GetParam().lines.begin(), GetParam().lines.end()));
    EXPECT_EQ(anyChange, GetParam().changed);
}

// The first four cases expect silence: no edit, other spacing, other letter case, and a difference
// of 0.001 in the area. In BoundaryPointMoved the corner (40, 40) goes to (40.85, 40), which adds
// a triangle of base 0.85 and height 40: 0.85 × 40 / 2 = 17.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ComparisonCase,
    testing::Values(
        Case{"Nothing", [](auto&) {}, {}, false},
        Case{"LineBreakInsideAddress",
             [](auto& d) { Parcel(d).address.full = "Тюменская область, р-н Тюменский,\n   ул. Садовая,  д. 5 "; },
             {},
             false},
        Case{"CodeInOtherLetterCase",
             [](auto& d) {
                 // The code stays 06; only the capital and ё for е differ from the baseline.
                 Parcel(d).status = {"06", "Учтённый"};
             },
             {},
             false},
        Case{"AreaWrittenWithDecimals", [](auto& d) { Parcel(d).area.value = 1200.001; }, {}, false},
        Case{"HolderChangedWithShares",
             [](auto& d) { Parcel(d).rights[0].holders[0].name = "Петров П. П."; },
             {"Правообладатель: Иванов И. И. (1/2), Сидоров С. С. (1/2) → Петров П. П. (1/2), Сидоров С. С. (1/2)"}},
        Case{"AreaChanged", [](auto& d) { Parcel(d).area.value = 1250; }, {"Площадь: 1 200 → 1 250 кв. м (+50)"}},
        Case{"ValueChanged",
             [](auto& d) {
                 // 250,000 more on 1,000,000 is +25 %, and the date in the line is the newer
                 // document's.
                 Parcel(d).cadastralValue = 1250000;
                 Parcel(d).valueDate = "2023-01-01";
             },
             {"Кадастровая стоимость: 1 000 000,00 → 1 250 000,00 руб. (+25 %), на 01.01.2023"}},
        Case{"EncumbranceAddedAndOneRemoved",
             [](auto& d) {
                 // Overwritten in place, yet told as one added and one removed, the added one
                 // first.
                 Parcel(d).encumbrances[0] =
                     EncumbranceOf({"022001000000", "Аренда"}, "72-72/041/2023-7", "ООО «Север»");
             },
             {"Обременение добавлено: Аренда № 72-72/041/2023-7, в пользу ООО «Север»",
              "Обременение снято: Ипотека № 72:17:0201001:45-72/041/2020-3, в пользу ПАО Банк"}},
        Case{"StatusArchived",
             [](auto& d) {
                 Parcel(d).status = {"07", "архивный"};
             },
             {"Статус: учтенный → архивный"}},
        Case{"BoundaryPointMoved",
             [](auto& d) { Parcel(d).contours[0].rings[0].points[2].x += 0.85; },
             {"Граница изменилась: площадь различия 17 кв. м, наибольшее смещение точки 0,85 м"}},
        Case{"OtherCoordinateSystem",
             [](auto& d) { Parcel(d).contours[0].coordinateSystem = "МСК-72, зона 2"; },
             {"Границы не сравнивались: разные системы координат (МСК-72, зона 1 и МСК-72, зона 2)"},
             false},
        Case{"ValueOnlyInOlder",
             [](auto& d) { Parcel(d).cadastralValue.reset(); },
             {"Кадастровая стоимость: есть только в прежнем документе (1 000 000,00 руб.)"},
             false}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(Comparison, TheHoleCountsInTheBoundary)
{
    const auto older = Extract();
    auto newer = Extract();
    // The hole is the last ring pushed, so this leaves the outer ring alone.
    Parcel(newer).contours[0].rings.pop_back(); // the hole filled: 25 m² more
    const auto changes = history::Compare(older, newer, Number);
    // Stops the test here on another count, before changes[0] is read.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(*changes[0].differenceArea, 25.0, 1e-6);
    // No outer point moved, so the lost ring shows as area and not as a shift.
    EXPECT_NEAR(*changes[0].largestShift, 0.0, 1e-9);
}

// The area comes before the value in the result. 900,000 against 1,000,000 is -10 %, and the date
// is still the baseline's, because valueDate was not edited.
TEST(ChangeText, EnglishWordsAndNumbers)
{
    const auto older = Extract();
    auto newer = Extract();
    Parcel(newer).area.value = 1250;
    Parcel(newer).cadastralValue = 900000;
    const auto changes = history::Compare(older, newer, Number);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(history::ChangeText(changes[0], Language::English), "Area: 1,200 → 1,250 sq. m (+50)");
    EXPECT_EQ(history::ChangeText(changes[1], Language::English),
              "Cadastral value: 1,000,000.00 → 900,000.00 RUB (-10 %), as of 2022-01-01");
}

// The second argument is the number of decimals and the third drops trailing zeros: -1250 with two
// decimals is written without any. Rounding comes before grouping, so 999.999 becomes 1000 and
// gets its separator.
TEST(ChangeText, NumbersInEitherLanguage)
{
    EXPECT_EQ(history::NumberText(379735494.14, 2, false, Language::Russian), "379 735 494,14");
    EXPECT_EQ(history::NumberText(12.40, 1, true, Language::Russian), "12,4");
    EXPECT_EQ(history::NumberText(-1250, 2, true, Language::English), "-1,250");
    EXPECT_EQ(history::NumberText(999.999, 2, true, Language::Russian), "1 000");
}

} // namespace
