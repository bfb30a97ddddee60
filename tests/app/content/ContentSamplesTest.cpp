// The content model of every shared sample: the document's own facts, its objects and the first object's
// fields, rights, encumbrances and contours, with codes in words from the dictionaries.
#include "app/content/ContentReader.h"
#include "app/content/Texts.h"
#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/XsltTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using namespace landex::app::content;

// Both roots come from macros set at build time, so the tests find the samples and the stylesheet
// whatever directory they are run from.
const fs::path Samples = fs::path(LANDEX_TEST_DATA_DIR) / "samples";
const fs::path Stylesheet = fs::path(LANDEX_SOURCE_DIR) / "data/content/Content.xsl";

// The common way into the reader for most tests here. The options are named initialisers, so
// everything but contours keeps the reader's own default; tests that need a batch size or a single
// object call ReadContent themselves. Passing false skips the geometry and is enough where only
// fields and counts are compared.
Document Read(const fs::path& document, bool contours = true)
{
    return ReadContent(document.u16string(), Stylesheet.u16string(), {.contours = contours});
}

// Expected facts of one whole document. The rows below are initialised by position, so a new field
// belongs at the end or has to be added to each row at the same place.
struct SampleDocument
{
    const char* file;
    const char* family;
    DocumentKind kind;
    // An empty string is an expectation too: the reader must then report an empty schema version,
    // as it does for the two samples whose families start with "extract".
    const char* version;
    const char* number;
    const char* date;
    const char* organisation; // its start
    // How many objects of each kind the document yields. The map is compared whole, so a kind left
    // out here must not turn up in the reading: the first plan must give exactly 9 parcels, 5
    // zones and 1 block, 15 objects in all.
    std::map<ObjectKind, int> objects;
};

// Each row becomes a test of its own. File names must stay different after FileName has replaced
// their punctuation, because googletest refuses two parameters of one suite with the same name.
const SampleDocument SampleDocuments[] = {
    {"kp_vidimus-v03_CodeInside-doc197264.xml",
     "Region_Cadastr_Vidimus_KP",
     DocumentKind::Passport,
     "03",
     "40/10-КНИГА-420",
     "2012-07-23",
     "Отдел ОВКОН",
     {{ObjectKind::Parcel, 1}}},
    {"kpoks_v04_MikePodshivalov-room.xml",
     "KPOKS",
     DocumentKind::Passport,
     "4.0.1",
     "99/2021/434426172",
     "2021-11-29",
     "ФГИС ЕГРН",
     {{ObjectKind::Room, 1}}},
    {"kpt_ecpt-2022_Xml2Shape-11-19-0801017.xml",
     "extract_cadastral_plan_territory",
     DocumentKind::Plan,
     "",
     "КУВИ-001/2022-49514574",
     "2022-04-05",
     "Филиал федерального",
     {{ObjectKind::Parcel, 9}, {ObjectKind::Zone, 5}, {ObjectKind::Block, 1}}},
    {"kpt_v08_mgis2-doc2394069.xml",
     "Region_Cadastr",
     DocumentKind::Plan,
     "08",
     "7200/201/14-52774",
     "2014-02-26",
     "филиал федерального",
     {{ObjectKind::Parcel, 122}, {ObjectKind::Block, 1}, {ObjectKind::Boundary, 2}}},
    {"kpt_v09_mgis2-doc-test-kpt_v09.xml",
     "KPT",
     DocumentKind::Plan,
     "9.0.3",
     "0100/401/2015-126314",
     "2015-12-01",
     "Филиал федерального",
     {{ObjectKind::Parcel, 10},
      {ObjectKind::Building, 106},
      {ObjectKind::Unfinished, 5},
      {ObjectKind::Zone, 1},
      {ObjectKind::Block, 1},
      {ObjectKind::Boundary, 5}}},
    {"kpt_v10_Niakr1s-21-02-010103.xml",
     "KPT",
     DocumentKind::Plan,
     "10.0.1",
     "99/2018/78206043",
     "2018-02-08",
     "ФГИС ЕГРН",
     {{ObjectKind::Parcel, 10}, {ObjectKind::Block, 1}}},
    {"kpt_v10_gbezyuk-doc14350111.xml",
     "KPT",
     DocumentKind::Plan,
     "10.0.1",
     "47/201/16-843634",
     "2016-11-22",
     "Филиал федерального",
     {{ObjectKind::Parcel, 181},
      {ObjectKind::Building, 2},
      {ObjectKind::Construction, 1},
      {ObjectKind::Unfinished, 1},
      {ObjectKind::Zone, 4},
      {ObjectKind::Block, 1}}},
    {"kpzu_v06_Kit-Angelov-kpzu06.xml",
     "KPZU",
     DocumentKind::Passport,
     "6.0.1",
     "99/2017/20806089",
     "2017-06-19",
     "ФГИС ЕГРН",
     {{ObjectKind::Parcel, 1}}},
    {"kvoks_v03_MikePodshivalov-building.xml",
     "KVOKS",
     DocumentKind::Extract,
     "3.0.1",
     "99/2021/434436431",
     "2021-11-29",
     "ФГИС ЕГРН",
     {{ObjectKind::Building, 1}}},
    {"kvzu_v07_MikePodshivalov-zu.xml",
     "KVZU",
     DocumentKind::Extract,
     "7.0.1",
     "99/2021/384726351",
     "2021-04-01",
     "ФГИС ЕГРН",
     {{ObjectKind::Parcel, 1}}},
    {"kvzu_v07_gbezyuk-doc14347518.xml",
     "KVZU",
     DocumentKind::Extract,
     "7.0.1",
     "47/201/16-842652",
     "2016-11-22",
     "Филиал федерального",
     {{ObjectKind::Parcel, 1}}},
    {"none_extract-about-boundary_yixellet-report-1.1.xml",
     "extract_about_boundary",
     DocumentKind::Extract,
     "",
     "КУВИ-001/2023-169870564",
     "2023-07-27",
     "Филиал ППК",
     {{ObjectKind::Boundary, 1}}},
};

// An empty fixture that carries the parameter type. Each expectation table has its own fixture, so
// that its instantiation feeds that table's rows to its own tests and to no others.
class SampleDocumentTest : public testing::TestWithParam<SampleDocument>
{
};

// Runs without contours, which shows that the document's facts and its list of objects do not
// depend on the geometry being read.
TEST_P(SampleDocumentTest, NamesTheDocumentAndEachObjectItLists)
{
    const SampleDocument& sample = GetParam();
    const Document document = Read(Samples / sample.file, false);
    // The path goes in as UTF-16 and must come back in the narrow form that the file system
    // library gives for the same path.
    EXPECT_EQ(document.path, (Samples / sample.file).string());
    EXPECT_EQ(document.family, sample.family);
    EXPECT_EQ(document.kind, sample.kind);
    EXPECT_EQ(document.schemaVersion, sample.version);
    EXPECT_EQ(document.number, sample.number);
    EXPECT_EQ(document.date, sample.date);
    // Only the start is compared, since the full names are long. EXPECT_TRUE would report no more
    // than "false", so the name that was read is added to the message.
    EXPECT_TRUE(document.organisation.starts_with(sample.organisation)) << document.organisation;
    // A reason is given when a document yields no object; each sample here has at least one, so
    // the reason must be empty.
    EXPECT_EQ(document.reason, "");
    std::map<ObjectKind, int> kinds;
    for (const Object& object : document.objects) {
        // The subscript creates a missing kind with zero before adding one, so the map ends up
        // holding just the kinds that were met. That is what lets the comparison after the loop
        // catch an unexpected kind as well as a wrong count.
        ++kinds[object.kind];
        EXPECT_NE(object.number, "");
        EXPECT_TRUE(object.contours.empty()) << "contours were not asked for";
    }
    EXPECT_EQ(kinds, sample.objects);
}

// A test name from a sample's file name.
template <typename Sample> std::string FileName(const testing::TestParamInfo<Sample>& sample)
{
    std::string name = sample.param.file;
    // Googletest takes only letters, digits and underscores in a parameter's name, so
    // "kpt_v08_mgis2-doc2394069.xml" becomes "kpt_v08_mgis2_doc2394069_xml". The cast is needed
    // because isalnum is undefined for a negative char. The function is a template so that any
    // sample type with a file member can use it.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// The last argument names each test after its sample's file instead of an index, so a failure
// points at the document and one sample can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Samples, SampleDocumentTest, testing::ValuesIn(SampleDocuments), FileName<SampleDocument>);

// The fields of a sample's first object as the tests compare them; a number the document lacks is -1.
struct SampleObject
{
    // Rows are filled by position here as well. Where a count is 0, the fields that describe the
    // first item of that list are fillers the test does not look at.
    const char* file;
    const char* number;
    const char* type;
    const char* status;
    const char* registered;
    const char* address;
    const char* region;
    const char* district;
    double area;
    // Zero and -1 differ: the garage plot of the version 08 plan states an inaccuracy of 0, while
    // the room's document gives none and has -1.
    double inaccuracy;
    const char* category; // words
    const char* use;      // words
    double value;
    // Checked before the next three fields are. With 0 they are skipped; with 1 or more an empty
    // holder means that the first right names nobody, as in the version 08 plan.
    size_t rights;
    const char* right;  // the first right's type in words
    const char* holder; // its first holder
    const char* share;
    // Guards the first encumbrance's type and beneficiary in the same way. An encumbrance may have
    // no beneficiary: one extract expects 6 of them, with the first in favour of an empty name.
    size_t encumbrances;
    const char* encumbrance; // the first one's type in words
    const char* inFavourOf;
    // With 0 the point count, the first point and its coordinates are not compared, so the zeros
    // in those rows do not stand for a position.
    size_t contours;
    size_t points; // of the first ring
    const char* firstPoint;
    double x, y, accuracy;
};

// The expected object is the first that is not a block. For a plan that is the first one listed
// after the block, so a change in the order of the reader's output shows up here as a wrong number
// and not only as a wrong field.
const SampleObject SampleObjects[] = {
    {"kp_vidimus-v03_CodeInside-doc197264.xml",
     "40:11:000000:19",
     "Земельный участок",
     "",
     "2007-01-31",
     "р-н Куйбышевский",
     "Калужская область",
     "р-н Куйбышевский",
     1024,
     56,
     "Земли промышленности, энергетики, транспорта, связи, радиовещания, телевидения, информатики, земли для "
     "обеспечения космической деятельности, земли обороны, безопасности и земли иного специального назначения",
     "\" под опоры линий электропередач электросетевого комплекса ПС 110 кВ \"Бетлица\" ВЛ-35 кв "
     "\"Тягаево-Закрутое\"",
     -1,
     0,
     "",
     "",
     "",
     1,
     "Аренда земли",
     "ОАО \"Калугаэнерго\"",
     0,
     0,
     "",
     0,
     0,
     -1},
    {"kpoks_v04_MikePodshivalov-room.xml",
     "40:27:040101:253",
     "Помещение",
     "Ранее учтённый",
     "2014-02-19",
     "Калужская область, г.Обнинск, Муниципальная промышленная зона, Киевское шоссе, 100",
     "Калужская область",
     "",
     766,
     -1,
     "",
     "Нежилое помещение",
     12146216.88,
     1,
     "Собственность",
     "Общество с ограниченной ответственностью \"Венталл\"",
     "",
     5,
     "Ипотека",
     "Акционерное общество \"Банк Финсервис\"",
     0,
     0,
     "",
     0,
     0,
     -1},
    {"kpt_ecpt-2022_Xml2Shape-11-19-0801017.xml",
     "11:19:0801017:1",
     "Земельный участок",
     "",
     "",
     "Респ. Коми, г. Сосногорск, мкр. 6-й, земельный участок расположен в юго-восточной части кадастрового квартала",
     "Республика Коми",
     "",
     69181,
     -1,
     "Земли населённых пунктов",
     "для эксплуатации теплично-овощного комбината",
     43584.03,
     0,
     "",
     "",
     "",
     0,
     "",
     "",
     1,
     8,
     "1",
     844346.32,
     5294968.75,
     0.1},
    {"kpt_v08_mgis2-doc2394069.xml",
     "72:17:0201001:1",
     "Земельный участок",
     "Ранее учтённый",
     "2001-04-18",
     "обл. Тюменская, р-н Тюменский, п. Боровский, ул. Мира, (гараж № 18)",
     "Тюменская область",
     "р-н Тюменский",
     22.8,
     0,
     "Земли населённых пунктов",
     "для строительства индивидуального гаража",
     66501.67,
     1,
     "Собственность",
     "",
     "",
     0,
     "",
     "",
     1,
     4,
     "1",
     325933.56,
     1476576.23,
     -1},
    {"kpt_v09_mgis2-doc-test-kpt_v09.xml",
     "01:05:3000010:1",
     "Земельный участок",
     "Ранее учтённый",
     "1993-07-26",
     "Республика Адыгея, р-н Тахтамукайский, днт Здоровье, ул 5-я, 107",
     "Республика Адыгея (Адыгея)",
     "р-н Тахтамукайский",
     421,
     14,
     "Земли сельскохозяйственного назначения",
     "Для ведения садоводства",
     705587.73,
     0,
     "",
     "",
     "",
     0,
     "",
     "",
     1,
     5,
     "1",
     476222.46,
     1375734.97,
     -1},
    {"kpt_v10_Niakr1s-21-02-010103.xml",
     "21:02:010103:1",
     "Земельный участок",
     "Ранее учтённый",
     "2003-02-14",
     "Чувашская Республика - Чувашия, г. Новочебоксарск, пойменная часть намывной плотины",
     "Чувашская Республика — Чувашия",
     "",
     185130,
     150.6,
     "Земли населённых пунктов",
     "Для осуществления уставной деятельности",
     149029650,
     0,
     "",
     "",
     "",
     0,
     "",
     "",
     1,
     14,
     "1",
     410950.01,
     1245001.14,
     0.3},
    {"kpzu_v06_Kit-Angelov-kpzu06.xml",
     "36:00:0000000:268",
     "Земельный участок",
     "Учтённый",
     "2015-07-06",
     "Воронежская область, р-н Воробьевский, в северной и северо-восточной частях Воробьевского кадастрового района",
     "Воронежская область",
     "р-н Воробьевский",
     4001577,
     17503,
     "Земли сельскохозяйственного назначения",
     "Для сельскохозяйственного использования",
     23889414.69,
     46,
     "Долевая собственность",
     "Мальева Галина ОТЧЕСТВО",
     "30/827",
     2,
     "Аренда",
     "Общество с ограниченной ответственностью \"Центрально-Черноземная агропромышленная компания\"",
     14,
     23,
     "1",
     413352.18,
     2227158.4,
     2.5},
    {"kvoks_v03_MikePodshivalov-building.xml",
     "40:27:000000:171",
     "Здание",
     "Ранее учтённый",
     "2014-01-21",
     "Калужская область, г Обнинск, Муниципальная промзона",
     "Калужская область",
     "",
     36328.5,
     -1,
     "",
     "Нежилое здание",
     396017341.79,
     1,
     "Собственность",
     "Общество с ограниченной ответственностью \"Венталл\"",
     "",
     4,
     "Ипотека",
     "Акционерное общество \"Банк Финсервис\"",
     1,
     18,
     "1",
     500074.23,
     1324155.36,
     -1},
    {"kvzu_v07_MikePodshivalov-zu.xml",
     "77:01:0004044:3224",
     "Земельный участок",
     "Учтённый",
     "2021-01-29",
     "Российская Федерация, город Москва, проезд Шмитовский",
     "Москва",
     "",
     264,
     6,
     "Земли населённых пунктов",
     "",
     3763937.76,
     0,
     "",
     "",
     "",
     0,
     "",
     "",
     1,
     13,
     "1",
     10039.56,
     1911.43,
     -1},
    {"kvzu_v07_gbezyuk-doc14347518.xml",
     "47:20:0835002:286",
     "Земельный участок",
     "Учтённый",
     "2015-04-13",
     "Ленинградская область, Кингисеппский муниципальный район, Опольевское сельское поселение",
     "Ленинградская область",
     "р-н Кингисеппский",
     90445,
     526,
     "Земли промышленности, энергетики, транспорта, связи, радиовещания, телевидения, информатики, земли для "
     "обеспечения космической деятельности, земли обороны, безопасности и земли иного специального назначения",
     "под промплощадку",
     25646584.20,
     0,
     "",
     "",
     "",
     6,
     "Прочие ограничения прав и обременения объекта недвижимости",
     "",
     1,
     16,
     "1",
     6581205.78,
     297463.60,
     0.2},
};

// Separate from the fixture above because the parameter type differs; a suite can be instantiated
// with values of one type only.
class SampleObjectTest : public testing::TestWithParam<SampleObject>
{
};

// Turns a missing number into -1, so that one comparison covers both "absent" and "has this
// value". This works because the areas, inaccuracies, values and accuracies compared through it
// are not negative. A stated zero stays 0 and is not mistaken for an absent number.
double Or(const std::optional<double>& value)
{
    return value.value_or(-1);
}

TEST_P(SampleObjectTest, ReadsTheFirstObjectsFields)
{
    const SampleObject& sample = GetParam();
    // Contours are left on, as the last part of the test compares the first ring and its first
    // point.
    const Document document = Read(Samples / sample.file);
    // A plan's blocks come before the objects they list.
    const auto first = std::find_if(document.objects.begin(), document.objects.end(),
                                    [](const Object& object) { return object.kind != ObjectKind::Block; });
    // Stops the test when the document holds nothing but blocks; without it the next line would
    // dereference the end iterator.
    ASSERT_NE(first, document.objects.end());
    const Object& object = *first;
    EXPECT_EQ(object.number, sample.number);
    // The words are compared and not the codes: they are what a user reads, and they show that the
    // dictionary lookup worked. The same goes for the status, the category, the use and the types
    // of rights and encumbrances below.
    EXPECT_EQ(object.objectType.words, sample.type);
    EXPECT_EQ(object.status.words, sample.status);
    EXPECT_EQ(object.registrationDate, sample.registered);
    EXPECT_EQ(object.address.full, sample.address);
    EXPECT_EQ(object.address.region, sample.region);
    EXPECT_EQ(object.address.district, sample.district);
    // The comparison allows for a few units in the last place, so a decimal such as 22.8 needs no
    // exact binary form to match.
    EXPECT_DOUBLE_EQ(Or(object.area.value), sample.area);
    // One unit serves all rows, because the objects in this table are measured in square metres;
    // blocks, measured in hectares, are checked by SampleBlockTest.
    EXPECT_EQ(object.area.unit, "кв. м");
    EXPECT_DOUBLE_EQ(Or(object.area.inaccuracy), sample.inaccuracy);
    EXPECT_EQ(object.category.words, sample.category);
    EXPECT_EQ(object.permittedUse.words, sample.use);
    EXPECT_DOUBLE_EQ(Or(object.cadastralValue), sample.value);
    // An assertion and not an expectation: if the sizes differed, the indexing below could run
    // past the end of the list.
    ASSERT_EQ(object.rights.size(), sample.rights);
    if (sample.rights > 0) {
        EXPECT_EQ(object.rights[0].type.words, sample.right);
        const auto& holders = object.rights[0].holders;
        // A right may come without holders, so an empty list is compared as an empty name. Both
        // branches of the conditional become std::string, which makes this a comparison of text
        // and not of pointers.
        EXPECT_EQ(holders.empty() ? "" : holders[0].name, sample.holder);
        EXPECT_EQ(holders.empty() ? "" : holders[0].share, sample.share);
    }
    ASSERT_EQ(object.encumbrances.size(), sample.encumbrances);
    if (sample.encumbrances > 0) {
        EXPECT_EQ(object.encumbrances[0].type.words, sample.encumbrance);
        // The beneficiaries of an encumbrance are holders too, and an empty list is treated as it
        // is for rights.
        const auto& holders = object.encumbrances[0].inFavourOf;
        EXPECT_EQ(holders.empty() ? "" : holders[0].name, sample.inFavourOf);
    }
    ASSERT_EQ(object.contours.size(), sample.contours);
    if (sample.contours > 0) {
        // Having a contour does not mean it has a ring, so this is checked before the first ring
        // is taken.
        ASSERT_FALSE(object.contours[0].rings.empty());
        const Ring& ring = object.contours[0].rings[0];
        // Closure is a flag of the ring. The points are therefore counted without relying on the
        // last one repeating the first.
        EXPECT_TRUE(ring.closed);
        ASSERT_EQ(ring.points.size(), sample.points);
        // The point's number is text and is compared as such; the position in the vector plays no
        // part in it.
        EXPECT_EQ(ring.points[0].number, sample.firstPoint);
        EXPECT_DOUBLE_EQ(ring.points[0].x, sample.x);
        EXPECT_DOUBLE_EQ(ring.points[0].y, sample.y);
        EXPECT_DOUBLE_EQ(Or(ring.points[0].accuracy), sample.accuracy);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleObjectTest, testing::ValuesIn(SampleObjects), FileName<SampleObject>);

// An object a plan's block lists: neither a block nor a zone or boundary, which lie across blocks.
bool Listed(const Object& object)
{
    // The test works by exclusion, so any further kind of object counts as listed by a block until
    // it is named here. The expected sizes in the tests below depend on that choice.
    return object.kind != ObjectKind::Block && object.kind != ObjectKind::Zone && object.kind != ObjectKind::Boundary;
}

// A plan's block, the first object: its number, area in hectares, the objects it lists and its boundary.
struct SampleBlock
{
    // Expected facts of a plan's block. The table of these rows also feeds two plain tests further
    // down, which loop over it and take each file to be a plan.
    const char* file;
    const char* number;
    // A 0 here is a value the reader must return. An absent area would come out of Or as -1 and
    // fail the comparison.
    double area;
    // Agrees with the counts in SampleDocuments once blocks, zones and boundaries are left out:
    // for the version 9 plan 10 parcels, 106 buildings and 5 unfinished objects make 121, and for
    // the last plan 181 + 2 + 1 + 1 make 185.
    size_t inner;
    // Rings of the block's single contour. The last plan has 3, so a boundary of several rings
    // stays one contour and is not split up.
    size_t rings;
    size_t points; // of the first ring, the repeated first point dropped
    const char* system;
    double x, y;
};

// A new row must suit all three tests that use it: the block comes first in the document, and the
// plan lists at least three objects, which the test of reading by number asserts.
const SampleBlock SampleBlocks[] = {
    {"kpt_ecpt-2022_Xml2Shape-11-19-0801017.xml", "11:19:0801017", 46.99, 9, 1, 39, "11.У.025", 843779.5, 5295426.23},
    {"kpt_v08_mgis2-doc2394069.xml", "72:17:0201001", 50.23, 122, 1, 42, "МСК № 1", 324822.27, 1476375.81},
    {"kpt_v09_mgis2-doc-test-kpt_v09.xml", "01:05:3000010", 20.46, 121, 1, 45, "МСК-23", 476463.57, 1375939.35},
    {"kpt_v10_Niakr1s-21-02-010103.xml", "21:02:010103", 0, 10, 1, 36, "СК кадастрового округа", 411007.44, 1244766.06},
    {"kpt_v10_gbezyuk-doc14350111.xml", "47:20:0835002", 2440.65, 185, 3, 58, "1963 (Кингисеппский)", 6582577.59,
     298532.22},
};

class SampleBlockTest : public testing::TestWithParam<SampleBlock>
{
};

TEST_P(SampleBlockTest, ReadsThePlansBlock)
{
    const SampleBlock& sample = GetParam();
    const Document document = Read(Samples / sample.file);
    // Needed before front(), which is undefined on an empty vector.
    ASSERT_FALSE(document.objects.empty());
    const Object& block = document.objects.front();
    EXPECT_EQ(block.kind, ObjectKind::Block);
    EXPECT_EQ(block.number, sample.number);
    EXPECT_DOUBLE_EQ(Or(block.area.value), sample.area);
    EXPECT_EQ(block.area.unit, "га");
    // Its objects are the plan's parcels and buildings in their order (some lie across blocks: 47:20:0000000:…).
    std::vector<std::string> listed;
    // Collects the numbers in document order, to be compared with the block's own list.
    for (const Object& object : document.objects)
        if (Listed(object))
            listed.push_back(object.number);
    // Comparing the vectors checks the order as well as the contents. The expected count on the
    // next line is independent of the reading, so two lists that were both empty or both cut short
    // would not pass.
    EXPECT_EQ(block.innerNumbers, listed);
    EXPECT_EQ(block.innerNumbers.size(), sample.inner);
    ASSERT_EQ(block.contours.size(), 1u);
    const Contour& contour = block.contours[0];
    // The name of the coordinate system is compared in full, as the reader must tie each contour
    // to the right system of its document.
    EXPECT_EQ(contour.coordinateSystem, sample.system);
    ASSERT_EQ(contour.rings.size(), sample.rings);
    EXPECT_TRUE(contour.rings[0].closed);
    ASSERT_EQ(contour.rings[0].points.size(), sample.points);
    EXPECT_DOUBLE_EQ(contour.rings[0].points[0].x, sample.x);
    EXPECT_DOUBLE_EQ(contour.rings[0].points[0].y, sample.y);
    // Without contours the block is the same but for its boundary.
    const Document bare = Read(Samples / sample.file, false);
    // The list of inner numbers must not depend on the contours option, since it comes from the
    // objects and not from their geometry.
    EXPECT_EQ(bare.objects.front().innerNumbers, block.innerNumbers);
    EXPECT_TRUE(bare.objects.front().contours.empty());
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleBlockTest, testing::ValuesIn(SampleBlocks), FileName<SampleBlock>);

// What a reading says, in short: each object's kind, number, objects inside, rights and contours with their
// systems and points.
std::string Digest(const Document& document)
{
    // The text has a line for the document and one for each object, in reading order, so a moved,
    // lost or doubled object changes it. Kinds are written as numbers, which is enough because
    // both sides of a comparison come from the same program.
    std::string text = document.number + " " + document.date + "\n";
    for (const Object& object : document.objects) {
        text += std::to_string(static_cast<int>(object.kind)) + " " + object.number +
                " in:" + std::to_string(object.innerNumbers.size()) + " rights:" + std::to_string(object.rights.size());
        for (const Contour& contour : object.contours) {
            // A contour is written as its system and the point count of each ring: the block of
            // the first sample plan gives "[11.У.025 39]". A ring that is not closed has "-" after
            // its count.
            text += " [" + contour.coordinateSystem;
            for (const Ring& ring : contour.rings)
                text += " " + std::to_string(ring.points.size()) + (ring.closed ? "" : "-");
            text += "]";
        }
        text += "\n";
    }
    return text;
}

// A plan read an object at a time says what the whole tree says, the contours' systems included (they
// follow the objects in the document).
TEST(ContentSamples, APlanReadInPiecesIsTheWholeTreesReading)
{
    for (const auto& sample : SampleBlocks) {
        // The reference reading: the stylesheet is applied to the whole source at once and its
        // result parsed, with no splitting involved.
        platform::XsltTransform whole(Stylesheet.u16string());
        whole.LoadSource((Samples / sample.file).u16string());
        const Document expected = ParseContent(whole.Apply());
        for (const bool contours : {true, false}) {
            // The same file through the reader with a batch size of 0, so that the plan is handled
            // in pieces. Whatever one piece needs from another, such as the block's list of
            // numbers, has to survive the splitting.
            const Document pieces = ReadContent((Samples / sample.file).u16string(), Stylesheet.u16string(),
                                                {.contours = contours, .batchBytes = 0});
            // The digest includes contours and the reference was made with them, so the two texts
            // can match only when contours were asked for. Without them the object count and the
            // block's list are still compared below.
            if (contours) {
                EXPECT_EQ(Digest(pieces), Digest(expected)) << sample.file;
            }
            EXPECT_EQ(pieces.objects.size(), expected.objects.size()) << sample.file;
            EXPECT_EQ(pieces.objects.front().innerNumbers, expected.objects.front().innerNumbers) << sample.file;
        }
    }
}

std::string Optional(const std::optional<double>& value)
{
    // A missing value becomes "-", which no number is written as, so absent and zero stay apart:
    // 22.8 gives "22.800000" and no value gives "-".
    return value ? std::to_string(*value) : "-";
}

std::string Holders(const std::vector<Holder>& holders)
{
    // Holders are put in angle brackets one after another, so their number and order show in the
    // text; an empty list adds nothing.
    std::string text;
    for (const Holder& holder : holders)
        text += " <" + std::to_string(static_cast<int>(holder.type)) + " " + holder.name + " " + holder.share + ">";
    return text;
}

// Every field of an object, its rights, encumbrances and points included.
std::string Whole(const Object& object)
{
    // Building one string lets a single comparison cover the object, and a failure prints both
    // versions side by side. The bars keep neighbouring fields apart. A field added to Object
    // takes part in the comparison only after it is written here.
    std::string text = object.number + "|" + std::to_string(static_cast<int>(object.kind)) + "|" +
                       object.objectType.code + " " + object.objectType.words + "|" + object.status.code + " " +
                       object.status.words + "|" + object.address.full + " " + object.address.region + " " +
                       object.address.district + "|" + Optional(object.area.value) + " " + object.area.unit + " " +
                       Optional(object.area.inaccuracy) + "|" + object.category.code + " " + object.category.words +
                       "|" + object.permittedUse.code + " " + object.permittedUse.words + "|" +
                       Optional(object.cadastralValue) + " " + object.valueDate + "|" + object.registrationDate + "|";
    // Inner and parent numbers get different words in front, so a number that moved from one list
    // to the other changes the text.
    for (const auto& number : object.innerNumbers)
        text += " in " + number;
    for (const auto& number : object.parentNumbers)
        text += " on " + number;
    for (const Right& right : object.rights)
        text += "\nright " + right.type.code + " " + right.type.words + " " + right.registrationNumber + " " +
                right.registrationDate + Holders(right.holders);
    for (const Encumbrance& encumbrance : object.encumbrances)
        text += "\nencumbrance " + encumbrance.type.code + " " + encumbrance.type.words + " " +
                encumbrance.registrationNumber + " " + encumbrance.registrationDate + " " + encumbrance.term +
                Holders(encumbrance.inFavourOf);
    for (const Contour& contour : object.contours) {
        text += "\ncontour " + contour.number + " " + contour.coordinateSystem;
        for (const Ring& ring : contour.rings) {
            // An open line and a closed ring with the same points give different text.
            text += ring.closed ? "\n ring" : "\n line";
            for (const Point& point : ring.points)
                text += " " + point.number + " " + std::to_string(point.x) + " " + std::to_string(point.y) + " " +
                        Optional(point.z) + " " + Optional(point.accuracy);
        }
    }
    return text;
}

// One object of a plan read by its number is the same object as the whole reading's, every field and point
// alike; the plan's other parcels and buildings are left out, its blocks, zones and boundaries stay.
TEST(ContentSamples, OneObjectOfAPlanReadByItsNumberIsTheWholeReadingsObject)
{
    for (const auto& sample : SampleBlocks) {
        const fs::path file = Samples / sample.file;
        // Read with the default options, contours included. It has to outlive the pointers
        // gathered next, which point into its vector of objects.
        const Document whole = Read(file);
        std::vector<const Object*> listed;
        for (const Object& object : whole.objects)
            if (Listed(object))
                listed.push_back(&object);
        // With three or more, the first, middle and last objects below are different ones, and
        // front() and back() are valid.
        ASSERT_GE(listed.size(), 3u) << sample.file;
        // Looks for the first listed object that is not a parcel. A plan may have none: the
        // version 08 sample lists 122 parcels and nothing else, and the search then gives the end.
        const auto building = std::find_if(listed.begin(), listed.end(),
                                           [](const Object* object) { return object->kind != ObjectKind::Parcel; });
        // Takes the two ends and the middle, where picking one object out of a stream is most
        // likely to go wrong. Of 9 listed objects these are the ones at positions 0, 4 and 8.
        std::vector<const Object*> asked = {listed.front(), listed[listed.size() / 2], listed.back()};
        if (building != listed.end())
            asked.push_back(*building);
        for (const Object* wanted : asked) {
            // Asks for one number, again with a batch size of 0. Contours keep their default, as
            // the points are compared as well.
            const Document one =
                ReadContent(file.u16string(), Stylesheet.u16string(), {.batchBytes = 0, .object = wanted->number});
            // The document's own facts must be complete even though most of its objects are passed
            // over.
            EXPECT_EQ(one.number + one.date + one.organisation + one.schemaVersion + one.family,
                      whole.number + whole.date + whole.organisation + whole.schemaVersion + whole.family);
            std::vector<std::string> numbers;
            for (const Object& object : one.objects)
                if (Listed(object))
                    numbers.push_back(object.number);
            // Exactly one listed object may remain, and it is the one asked for. The assertion
            // also makes sure that the search below finds something, so its result can be
            // dereferenced.
            ASSERT_EQ(numbers, std::vector<std::string>{wanted->number}) << sample.file;
            const auto found = std::find_if(one.objects.begin(), one.objects.end(),
                                            [&](const Object& object) { return object.number == wanted->number; });
            EXPECT_EQ(Whole(*found), Whole(*wanted)) << sample.file;
            // The blocks, zones and boundaries stay and one listed object is added: the first plan
            // has 15 objects, 9 of them listed, so 15 - 9 + 1 = 7 are expected.
            EXPECT_EQ(one.objects.size(), whole.objects.size() - listed.size() + 1) << sample.file;
        }
    }
    // A number no object has leaves only the blocks, zones and boundaries; a document that is not a plan is read whole.
    const Document none = ReadContent((Samples / SampleBlocks[0].file).u16string(), Stylesheet.u16string(),
                                      {.object = "11:19:0801017:999999"});
    EXPECT_TRUE(
        std::all_of(none.objects.begin(), none.objects.end(), [](const Object& object) { return !Listed(object); }));
    // An extract asked for a number it does not hold must give the same digest as a plain reading,
    // because the choice of an object applies to plans.
    const fs::path extract = Samples / "kvzu_v07_MikePodshivalov-zu.xml";
    EXPECT_EQ(Digest(ReadContent(extract.u16string(), Stylesheet.u16string(), {.object = "1:2:3:4"})),
              Digest(Read(extract)));
}

// Every permitted use code of the samples has its words in the dictionary, so a document that writes only the
// code still reads in words.
TEST(ContentSamples, EveryPermittedUseCodeHasItsWords)
{
    // The dictionary is searched as plain text and not parsed, so the test depends on how its
    // entries are written: the code has to be the last attribute of its tag.
    std::ifstream file(fs::path(LANDEX_SOURCE_DIR) / "data/dict/use.xml");
    const std::string dictionary((std::istreambuf_iterator<char>(file)), {});
    size_t codes = 0;
    // The range is a member of a temporary Document. Binding the loop to it directly keeps the
    // whole document alive until the loop ends; going through a function that returns a reference
    // would not.
    for (const auto& sample : SampleDocuments)
        for (const Object& object : Read(Samples / sample.file, false).objects)
            if (const std::string& code = object.permittedUse.code; code.starts_with("14")) {
                // Counts objects that have such a code, not different codes, so a code used by
                // many parcels adds to the number each time.
                ++codes;
                // The closing quote and bracket are part of the search, so a code that is merely
                // the beginning of a longer one in the dictionary is not taken for a match.
                EXPECT_NE(dictionary.find("code=\"" + code + "\">"), std::string::npos)
                    << code << " in " << sample.file;
            }
    // Makes sure that the check above ran on a real number of objects; with no matching code it
    // would otherwise pass without testing anything.
    EXPECT_GT(codes, 100u);
}

// Shared ownership in the register's block: every share's right with its holder, the lease repeated under each
// right taken once.
TEST(ContentSamples, SharedOwnershipNamesEveryHolderWithTheirShare)
{
    const Document document = Read(Samples / "kpzu_v06_Kit-Angelov-kpzu06.xml", false);
    // Using at() makes an empty document fail with an exception and not with undefined behaviour.
    const Object& parcel = document.objects.at(0);
    size_t persons = 0, organisations = 0;
    // The loop asserts one named holder for each right and sorts the holders by type, so the two
    // totals below add up to the 46 rights that SampleObjects expects of this parcel.
    for (const Right& right : parcel.rights) {
        ASSERT_EQ(right.holders.size(), 1u) << right.registrationNumber;
        EXPECT_NE(right.holders[0].name, "");
        (right.holders[0].type == Holder::Type::Person ? persons : organisations) += 1;
    }
    EXPECT_EQ(persons, 45u);
    EXPECT_EQ(organisations, 1u);
    // The lease of the register once, the encumbrance of the part (a zone's restriction) beside it.
    ASSERT_EQ(parcel.encumbrances.size(), 2u);
    // The order is part of the expectation: the register's lease comes first and the encumbrance
    // of the part second. The term is compared as the reader words it, while the registration date
    // keeps the year-first form.
    EXPECT_EQ(parcel.encumbrances[0].term, "с 06.04.2017 по 06.04.2032");
    EXPECT_EQ(parcel.encumbrances[0].registrationDate, "2017-04-06");
    EXPECT_EQ(parcel.encumbrances[1].type.code, "022004000000");
    EXPECT_EQ(parcel.encumbrances[1].registrationNumber, "36.08.2.49");
}

// A document that yields no object says why: its family is unknown, or it lists nothing.
TEST(ContentSamples, DocumentWithNoObjectSaysWhy)
{
    // The cases are already in the normalised form that ParseContent takes, so neither a sample
    // nor the stylesheet is involved. The first has an unknown family, which is added to the
    // reason; the second has a known family and no objects; the third has one object and therefore
    // no reason.
    const struct
    {
        const char* normalised;
        std::string reason;
    } cases[] = {
        {R"(<content family="kv-bound" kind=""/>)", platform::ToUtf8(ContentUnknownKindText) + "kv-bound"},
        {R"(<content family="KPT" kind="Plan"/>)", platform::ToUtf8(ContentNoObjectText)},
        {R"(<content family="KPT" kind="Plan"><object kind="Parcel" number="1:2:3:4"/></content>)", ""},
    };
    // The input is printed with a failure, since the loop alone would not tell which case it was.
    for (const auto& c : cases)
        EXPECT_EQ(ParseContent(c.normalised).reason, c.reason) << c.normalised;
}

TEST(ContentSamples, DocumentThatCannotBeReadIsNamed)
{
    // Holds back what is written to standard error while the reading fails, to keep it out of the
    // test's output. Each capture has to be ended before another can start.
    testing::internal::CaptureStderr();
    const fs::path missing = Samples / "missing.xml";
    try {
        Read(missing);
        // Reached only if the reading did not throw. ADD_FAILURE records the failure and lets the
        // test go on, so the capture is still ended below.
        ADD_FAILURE();
    } catch (const platform::Exception& error) {
        // Only the beginning is compared: the fixed text, an opening quote and the path. What
        // follows the path may give the cause in other words.
        EXPECT_TRUE(error.Message().starts_with(std::u16string(ContentUnreadableText) + u"\"" + missing.u16string()))
            << error.what();
    }
    testing::internal::GetCapturedStderr();
    // Text that is not well-formed XML must end in the same exception type as a missing file, and
    // not in an empty document.
    EXPECT_THROW(ParseContent("<content"), platform::Exception);
}

} // namespace
