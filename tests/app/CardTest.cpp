// The card of a stored document: what each shared sample's card holds, plans' tables, hostile documents.
#include "app/Card.h"
#include "ConnectionTrap.h"
#include "TestSupport.h"
#include "app/CardText.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "platform/XsltTransform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using testing::HasSubstr;
using testing::Not;

const fs::path Samples = fs::path(LANDEX_TEST_DATA_DIR) / "samples";
const fs::path CardStylesheet = fs::path(LANDEX_SOURCE_DIR) / "data/Card.xsl";
const fs::path InfoStylesheet = fs::path(LANDEX_SOURCE_DIR) / "data/Landex.xsl";

// The no-break space the card keeps numbers and their units together with.
#define NB "\u00a0"

// The card's own words for a document it has no layout for. Tests look for it both ways: present
// for unknown kinds, absent for the samples in the table.
constexpr char NoCardText[] = "Карточка для документа этого вида не составляется";

// Uses the stylesheet of the source tree, not the one a Landex.ini names, so the result does not
// depend on settings. What MakeCard throws passes through, and the test of hostile documents
// relies on that.
std::string CardOf(const fs::path& document, const landex::app::CardOptions& options = {})
{
    return landex::app::MakeCard(document.u16string(), CardStylesheet.u16string(), options);
}

// What the card of a sample must show; an empty field is one the sample does not have.
struct SampleCard
{
    // The name within the samples folder. TestName also makes the test's name of it, so two rows
    // must not share a file.
    const char* file;
    const char* number;
    const char* kind;
    const char* area;
    const char* address;
    // When empty, the test demands that the card has no cost label at all, so leave it empty only
    // for a sample without a cost.
    const char* cost;
    const char* right; // a right or an encumbrance
    int parcels;       // a plan's parcel count, -1 for other documents
};

// The values are looked for as substrings, so an address may be just a part of the one shown,
// while numbers must be written as the card formats them: 1024 with a tolerance of 56 has a
// no-break space after the 1, around the sign and before the unit. An ordinary space there would
// not match.
const SampleCard SampleCards[] = {
    {"kp_vidimus-v03_CodeInside-doc197264.xml", "40:11:000000:19", "Кадастровый паспорт",
     "1" NB "024" NB "±" NB "56" NB "кв. м", "р-н Куйбышевский", "", "Аренда земли", -1},
    {"kpoks_v04_MikePodshivalov-room.xml", "40:27:040101:253", "Кадастровый паспорт", "766" NB "кв. м",
     "Калужская область, г.Обнинск, Муниципальная промышленная зона", "12" NB "146" NB "216,88" NB "руб.", "Ипотека",
     -1},
    {"kpt_ecpt-2022_Xml2Shape-11-19-0801017.xml", "11:19:0801017", "Кадастровый план территории", "46,99" NB "га",
     "Республика Коми, г. Сосногорск, ул. Энергетиков, дом 4", "", "", 9},
    {"kpt_v08_mgis2-doc2394069.xml", "72:17:0201001", "Кадастровый план территории", "50,23" NB "га",
     "обл. Тюменская, р-н Тюменский, п. Боровский, ул. Мира, (гараж № 18)", "", "", 122},
    {"kpt_v09_mgis2-doc-test-kpt_v09.xml", "01:05:3000010", "Кадастровый план территории", "20,46" NB "га",
     "Республика Адыгея, р-н Тахтамукайский, днт Здоровье, ул 5-я, 107", "", "", 10},
    {"kpt_v10_Niakr1s-21-02-010103.xml", "21:02:010103", "Кадастровый план территории", "0" NB "га",
     "г. Новочебоксарск, ул. Набережная, дом 34", "", "", 10},
    {"kpt_v10_gbezyuk-doc14350111.xml", "47:20:0835002", "Кадастровый план территории", "2" NB "440,65" NB "га",
     "Кингисеппский муниципальный район", "", "", 181},
    {"kpzu_v06_Kit-Angelov-kpzu06.xml", "36:00:0000000:268", "Кадастровый паспорт",
     "4" NB "001" NB "577" NB "±" NB "17" NB "503" NB "кв. м", "Воронежская область, р-н Воробьевский",
     "23" NB "889" NB "414,69" NB "руб.", "Долевая собственность", -1},
    {"kvoks_v03_MikePodshivalov-building.xml", "40:27:000000:171", "Выписка об объекте недвижимости",
     "36" NB "328,5" NB "кв. м", "Калужская область, г Обнинск, Муниципальная промзона",
     "396" NB "017" NB "341,79" NB "руб.", "Собственность", -1},
    {"kvzu_v07_MikePodshivalov-zu.xml", "77:01:0004044:3224", "Выписка об объекте недвижимости",
     "264" NB "±" NB "6" NB "кв. м", "Российская Федерация, город Москва, проезд Шмитовский",
     "3" NB "763" NB "937,76" NB "руб.", "", -1},
    {"kvzu_v07_gbezyuk-doc14347518.xml", "47:20:0835002:286", "Выписка об объекте недвижимости",
     "90" NB "445" NB "±" NB "526" NB "кв. м", "Ленинградская область, Кингисеппский муниципальный район",
     "25" NB "646" NB "584,20" NB "руб.", "Аренда", -1},
};

// One fixture under two names: GoogleTest keeps a suite and its parameters by name, so the alias
// makes a second suite that can run on the plans alone without a second class.
class SampleCardTest : public testing::TestWithParam<SampleCard>
{
};
using PlanCardTest = SampleCardTest;

// Picks the plans out of the table by their parcel count, five of the eleven rows. A new plan gets
// into both suites by its row alone, and a count of 0 would still mark a plan; only a negative one
// leaves a row out.
std::vector<SampleCard> PlanCards()
{
    std::vector<SampleCard> plans;
    std::copy_if(std::begin(SampleCards), std::end(SampleCards), std::back_inserter(plans),
                 [](const SampleCard& sample) { return sample.parcels >= 0; });
    return plans;
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name and wants the
// names unique. The file kpt_v08_mgis2-doc2394069.xml gives kpt_v08_mgis2_doc2394069_xml, so files
// that differ in punctuation alone would collide.
std::string TestName(const testing::TestParamInfo<SampleCard>& param)
{
    std::string name = param.param.file;
    // The cast matters for names with bytes above 127: std::isalnum has undefined behaviour for a
    // negative char.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// The value's closing tag is left off, so a value may be given by its beginning. A caller that
// needs the whole value appends the tag itself; otherwise a count of 9 would also match 90.
std::string Cell(const std::string& label, const std::string& value)
{
    return "<th>" + label + "</th><td>" + value;
}

TEST_P(SampleCardTest, HoldsTheFieldsTheSampleHas)
{
    const SampleCard& sample = GetParam();
    const std::string card = CardOf(Samples / sample.file);
    EXPECT_THAT(card, HasSubstr("<h1>" + std::string(sample.kind) + "</h1>"));
    EXPECT_THAT(card, HasSubstr("<p class=\"number\">" + std::string(sample.number) + "</p>"));
    EXPECT_THAT(card, HasSubstr(sample.area));
    EXPECT_THAT(card, HasSubstr(sample.address));
    // The cost is checked both ways: its value in the cell beside the label, or no such label
    // anywhere in the card.
    if (*sample.cost) {
        EXPECT_THAT(card, HasSubstr(Cell("Кадастровая стоимость", sample.cost)));
    } else {
        EXPECT_THAT(card, Not(HasSubstr("Кадастровая стоимость")));
    }
    // An empty right asks nothing of the card, unlike an empty cost. A given one must begin a
    // table cell, which keeps the same word in running text from passing.
    if (*sample.right) {
        EXPECT_THAT(card, HasSubstr("<td>" + std::string(sample.right)));
    }
    if (sample.parcels >= 0) {
        // With the closing tag the count must match in full: 12 does not pass for 122.
        EXPECT_THAT(card, HasSubstr(Cell("Земельных участков", std::to_string(sample.parcels) + "</td>")));
    }
    EXPECT_THAT(card, Not(HasSubstr(NoCardText)));
}

// Every parcel and object the import lists for a plan has its row, in the stylesheet's own words.
TEST_P(PlanCardTest, ListsEveryParcelAndObject)
{
    const SampleCard& sample = GetParam();
    const std::string card = CardOf(Samples / sample.file);
    // The same document goes through the other stylesheet, so the expected names come from a
    // second reading of it and need no list in the test.
    const std::string info = platform::TransformToText((Samples / sample.file).u16string(), InfoStylesheet.u16string());
    // The raw string needs its own delimiter because the pattern holds a bracket followed by a
    // quote, which would end a plain one. The pattern expects Name as the first attribute and
    // passes over empty names.
    const std::regex subItem(R"re(<SubItem Name="([^"]+)")re");
    int listed = 0;
    // The iterator keeps pointers to the text and the expression, so both are named variables that
    // outlive the loop rather than temporaries.
    for (auto it = std::sregex_iterator(info.begin(), info.end(), subItem); it != std::sregex_iterator(); ++it) {
        EXPECT_THAT(card, HasSubstr("<td>" + (*it)[1].str() + "</td>"));
        ++listed;
    }
    // The list holds a plan's other objects besides its parcels, so it may be longer than the
    // parcel count but not shorter.
    EXPECT_GE(listed, sample.parcels);
    // The loop above notices only missing names. These two checks bound the count from both sides:
    // with 10 items listed, the card must have a cell with 10 and none with 11.
    EXPECT_THAT(card, HasSubstr("<td>" + std::to_string(listed) + "</td>"));
    EXPECT_THAT(card, Not(HasSubstr("<td>" + std::to_string(listed + 1) + "</td>")));
}

// The file-based name ends the full test name, as in
// Samples/SampleCardTest.HoldsTheFieldsTheSampleHas/kpt_v08_mgis2_doc2394069_xml, so a filter can
// pick one sample.
INSTANTIATE_TEST_SUITE_P(Samples, SampleCardTest, testing::ValuesIn(SampleCards), TestName);
// Takes the filtered rows: a row with a parcel count of -1 has no plan tables to check.
INSTANTIATE_TEST_SUITE_P(Samples, PlanCardTest, testing::ValuesIn(PlanCards()), TestName);

class CardTest : public testing::Test
{
protected:
    // Writes into the scratch folder of the running test; GoogleTest makes a new fixture object
    // for each test, so names cannot clash between tests. Within one test, a repeated name
    // overwrites the earlier document.
    fs::path Document(const std::string& name, const std::string& text)
    {
        WriteText(scratch / name, text);
        return scratch / name;
    }
    ScratchDir scratch;
};

TEST_F(CardTest, DocumentOfNoKnownKindSaysSo)
{
    // Three ways to be unknown: a real document of another kind, a root element of no known name,
    // and a known root name in a foreign namespace, which shows that the name alone does not
    // decide the kind. The files exist side by side before the loop starts, hence their different
    // names.
    for (const auto& document :
         {Samples / "none_extract-about-boundary_yixellet-report-1.1.xml", Document("other.xml", "<Other/>"),
          Document("ns.xml", "<KPT xmlns=\"urn:unknown\"><CadastralBlocks/></KPT>")}) {
        const std::string card = CardOf(document);
        EXPECT_THAT(card, HasSubstr(NoCardText)) << document;
        EXPECT_THAT(card, Not(HasSubstr("<h1>")));
    }
}

// A card is one page that needs nothing else: no scripts, no references outside itself, one style sheet.
TEST_F(CardTest, CardIsSelfContainedXhtml)
{
    for (const auto& sample : SampleCards) {
        const std::string card = CardOf(Samples / sample.file);
        // Calling rfind with position 0 tests the beginning only, so neither an XML declaration
        // nor a doctype may stand before the root element.
        EXPECT_EQ(card.rfind("<html xmlns=\"http://www.w3.org/1999/xhtml\">", 0), 0u) << sample.file;
        // These are plain substring searches over the whole card, document text included. A sample
        // whose own text held one of these strings would fail here although the page loads
        // nothing.
        EXPECT_THAT(card, Not(HasSubstr("<script")));
        EXPECT_THAT(card, Not(HasSubstr("src=")));
        EXPECT_THAT(card, Not(HasSubstr("href=")));
        EXPECT_THAT(card, Not(HasSubstr("url(")));
        EXPECT_THAT(card, Not(HasSubstr("@import")));
        EXPECT_THAT(card, HasSubstr("size: A4"));
        // Well-formed: the text layout reads it as XML.
        EXPECT_NO_THROW(landex::app::CardText(card)) << sample.file;
    }
}

TEST_F(CardTest, CodesAreShownInWordsAndUnknownCodesAsTheyAre)
{
    const std::string card = CardOf(Samples / "kvzu_v07_gbezyuk-doc14347518.xml");
    EXPECT_THAT(card, HasSubstr(Cell("Категория земель", "Земли промышленности, энергетики")));
    EXPECT_THAT(card, HasSubstr(Cell("Статус", "Учтённый")));
    // A permitted use stated by its code alone is worded as the content reading words it.
    EXPECT_THAT(CardOf(fs::path(LANDEX_TEST_DATA_DIR) / "made/kpzu-6.0.1-contours-shares.xml"),
                HasSubstr(Cell("Разрешённое использование", "Для сельскохозяйственного производства")));
    // The codes in this document are ones the card has no words for, and the expectations below
    // want them back unchanged, even as a unit: area 5 with unit 999 reads as 5, a no-break space,
    // 999. The note holds a newline, a tab and two spaces between its letters, and the card must
    // show one space.
    const std::string unknown = CardOf(
        Document("kvzu.xml", "<KVZU xmlns=\"urn://x-artefacts-rosreestr-ru/outgoing/kvzu/7.0.1\"><Parcels>"
                             "<Parcel CadastralNumber=\"1:2:3:4\" State=\"77\"><Category>003999000000</Category>"
                             "<Utilization Utilization=\"141999000000\"/>"
                             "<Area><Area>5</Area><Unit>999</Unit></Area><Location><Address><Note>а\n\t  б</Note>"
                             "</Address></Location></Parcel></Parcels></KVZU>"));
    EXPECT_THAT(unknown, HasSubstr(Cell("Категория земель", "003999000000")));
    EXPECT_THAT(unknown, HasSubstr(Cell("Статус", "77")));
    EXPECT_THAT(unknown, HasSubstr(Cell("Разрешённое использование", "141999000000")));
    EXPECT_THAT(unknown, HasSubstr(Cell("Площадь", "5" NB "999")));
    // A text the document breaks over lines stands on one.
    EXPECT_THAT(unknown, HasSubstr(Cell("Адрес", "а б</td>")));
}

TEST_F(CardTest, RowLimitShowsTheFirstRowsAndTheCount)
{
    const std::string card = CardOf(Samples / "kpt_v08_mgis2-doc2394069.xml", {.rowLimit = 5, .signature = {}});
    // The fifth row is in and the sixth is out. The closing tags are needed, since without them
    // number 6 would also match 60.
    EXPECT_THAT(card, HasSubstr("<td>72:17:0201001:5</td>"));
    EXPECT_THAT(card, Not(HasSubstr("<td>72:17:0201001:6</td>")));
    EXPECT_THAT(card, HasSubstr("Показаны первые 5 строк из 122"));
    // The limit shortens the table, not the summary: the parcel count remains 122 while five rows
    // are shown.
    EXPECT_THAT(card, HasSubstr(Cell("Земельных участков", "122")));
    // A limit above the number of rows cuts nothing, so the notice must not appear.
    EXPECT_THAT(CardOf(Samples / "kpt_v08_mgis2-doc2394069.xml", {.rowLimit = 500, .signature = {}}),
                Not(HasSubstr("Показаны первые")));
}

TEST_F(CardTest, SignatureLineStandsAtTheFoot)
{
    const std::string card = CardOf(Samples / "kvoks_v03_MikePodshivalov-building.xml",
                                    {.rowLimit = 0, .signature = u"Подпись верна: ФГИС <ЕГРН> 'test'"});
    // The signature text is data, not markup: its angle brackets come out as entities while the
    // apostrophes stay as they are. The body's end tag in the expected string pins the line as the
    // last thing on the page.
    EXPECT_THAT(card, HasSubstr("<p class=\"signature\">Подпись верна: ФГИС &lt;ЕГРН&gt; 'test'</p></body>"));
    // With default options the card has no signature line, not even an empty one.
    EXPECT_THAT(CardOf(Samples / "kvoks_v03_MikePodshivalov-building.xml"), Not(HasSubstr("class=\"signature\"")));
}

// Families without a shared sample, from their known layout.
TEST_F(CardTest, RegisterExtractsWithoutSamples)
{
    // The values are chosen so that formatting shows: 100.5 becomes 100,50 with its currency,
    // 2020-05-06T00:00:00 becomes 06.05.2020, the area of 600 gets a unit the document does not
    // state, and the three parts of the holder's name are joined by spaces.
    const std::string property = CardOf(
        Document("land.xml",
                 "<extract_about_property_land><details_statement><group_top_requisites>"
                 "<organ_registr_rights>Роскадастр</organ_registr_rights><date_formation>2023-01-02</date_formation>"
                 "<registration_number>КУВИ-1</registration_number></group_top_requisites></details_statement>"
                 "<land_record><object><common_data><type><value>Земельный участок</value></type>"
                 "<cad_number>50:01:0000001:7</cad_number></common_data></object><params><category><type>"
                 "<value>Земли запаса</value></type></category><area><value>600</value></area></params>"
                 "<address_location><address><readable_address>Московская обл., д. Ивановка</readable_address>"
                 "</address></address_location><cost><value>100.5</value></cost></land_record>"
                 "<right_records><right_record><record_info><registration_date>2020-05-06T00:00:00</registration_date>"
                 "</record_info><right_data><right_type><value>Собственность</value></right_type>"
                 "<right_number>50-1/2020</right_number></right_data><right_holders><right_holder><individual>"
                 "<surname>Петров</surname><name>Пётр</name><patronymic>Петрович</patronymic></individual>"
                 "</right_holder></right_holders></right_record></right_records></extract_about_property_land>"));
    // The items are spelled as std::string because Cell returns one, and a braced list in a
    // range-for needs a single element type.
    for (const std::string& text :
         {std::string("<h1>Выписка об объекте недвижимости</h1>"), std::string("50:01:0000001:7"),
          std::string("Земли запаса"), std::string("600" NB "кв. м"), std::string("Московская обл., д. Ивановка"),
          std::string("100,50" NB "руб."), std::string("№ 50-1/2020 от 06.05.2020"),
          std::string("Петров Пётр Петрович"), Cell("Дата", "02.01.2023")})
        EXPECT_THAT(property, HasSubstr(text));
    // This layout writes its dates with dots already, so they pass through unchanged, while the
    // right is stated by a code and must appear in words. The last expected string spans three
    // cells, which also fixes their order: the right, its number with the date, the holder.
    const std::string rights = CardOf(Document(
        "egrp.xml", "<Extract><ReestrExtract><DeclarAttribute ExtractDate=\"01.02.2015\" ExtractNumber=\"77/1\" "
                    "Registrator=\"Управление\"/><ExtractObjectRight><ExtractObject><ObjectRight><ObjectDesc>"
                    "<CadastralNumber>77:01:0000001:1</CadastralNumber><ObjectTypeText>Квартира</ObjectTypeText>"
                    "<Address><Content>Москва, ул. Тверская, д. 1</Content></Address></ObjectDesc><Right>"
                    "<Owner><Person><Content>Иванов Иван Иванович</Content></Person></Owner><Registration>"
                    "<RegNumber>77-77/001</RegNumber><Type>001001000000</Type><RegDate>03.04.2010</RegDate>"
                    "</Registration></Right></ObjectRight></ExtractObject></ExtractObjectRight></ReestrExtract>"
                    "</Extract>"));
    for (const char* text : {"<h1>Выписка из ЕГРП</h1>", "77:01:0000001:1", "Квартира", "Москва, ул. Тверская, д. 1",
                             "<td>Собственность</td><td>№ 77-77/001 от 03.04.2010</td><td>Иванов Иван Иванович</td>"})
        EXPECT_THAT(rights, HasSubstr(text));
}

// Neither an entity nor a DTD nor a stylesheet instruction of the document makes a request or reads a file.
TEST_F(CardTest, HostileDocumentMakesNoRequestAndReadsNoFile)
{
    // Must be listening before the cases are built, because its port is part of their addresses,
    // and must live until the count is read at the end.
    ConnectionTrap trap;
    // A phrase that occurs in none of the documents, so finding it in a result means the file
    // beside them was read.
    const std::string secret = "secret words of another file";
    WriteText(scratch / "secret.txt", secret);
    const std::string secretUrl = "file://" + (scratch / "secret.txt").string();
    // The name refers to an entity this text does not declare. The first two cases put a DTD that
    // declares it in front, one pointing at the file and one at the trap.
    const std::string parcel = "<KVZU xmlns=\"urn://x-artefacts-rosreestr-ru/outgoing/kvzu/7.0.1\"><Parcels>"
                               "<Parcel CadastralNumber=\"1:2:3:4\"><Name>&e;</Name></Parcel></Parcels></KVZU>";
    // The remaining cases try other places where a document can name an address. A namespace is an
    // identifier that merely looks like one, and the XInclude asks for the file as text, which
    // would land in the card if it were carried out.
    const struct
    {
        const char* name;
        std::string text;
    } cases[] = {
        {"file entity", "<!DOCTYPE KVZU [<!ENTITY e SYSTEM \"" + secretUrl + "\">]>" + parcel},
        {"network entity", "<!DOCTYPE KVZU [<!ENTITY e SYSTEM \"" + trap.Url("e") + "\">]>" + parcel},
        {"parameter entity", "<!DOCTYPE KVZU [<!ENTITY % p SYSTEM \"" + trap.Url("p") + "\"> %p;]><KVZU/>"},
        {"network DTD", "<!DOCTYPE KVZU SYSTEM \"" + trap.Url("dtd") + "\"><KVZU/>"},
        {"stylesheet instruction", "<?xml-stylesheet type=\"text/xsl\" href=\"" + trap.Url("x.xsl") + "\"?><KVZU/>"},
        {"namespace address", "<KVZU xmlns=\"" + trap.Url("ns") + "\"/>"},
        {"XInclude", "<KVZU xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + secretUrl +
                         "\" parse=\"text\"/></KVZU>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = Document("hostile.xml", c.text);
        std::string result;
        // Either outcome is accepted, a card or a refusal, because the test is about side effects.
        // A refusal must name the document, and its message is searched for the file's words just
        // as a card is.
        try {
            result = CardOf(document);
        } catch (const platform::Exception& error) {
            result = error.what();
            EXPECT_THAT(result, HasSubstr("Не удалось прочитать документ \"" + document.string() + "\""));
        }
        EXPECT_THAT(result, Not(HasSubstr(secret)));
    }
    // Read once after the loop, so a failure tells that some case connected but not which one; run
    // the cases singly to find it.
    EXPECT_EQ(trap.Connections(), 0);
}

TEST_F(CardTest, CardStylesheetIsASettingWrittenWithItsDefault)
{
    const auto folder = scratch.u16();
    // The folder has no Landex.ini yet. The call returns the default joined to the folder and also
    // leaves the setting in a new file, as the next lines check. The qualified name is needed
    // because this file has a constant of the same name.
    EXPECT_EQ(landex::app::CardStylesheet(folder), folder + u"/Card.xsl");
    platform::IniFile ini(folder + u"/Landex.ini");
    EXPECT_EQ(ini.ReadString(u"Landex", u"CardXSLTFile"), u"Card.xsl");
    // An absolute path is returned as it stands, not joined to the folder. The change must also be
    // seen while the ini object is still open.
    ini.WriteString(u"Landex", u"CardXSLTFile", u"/opt/cards/my.xsl");
    EXPECT_EQ(landex::app::CardStylesheet(folder), u"/opt/cards/my.xsl");
}

TEST_F(CardTest, LatestDocumentOfANumberComesFirst)
{
    // The dates are written day first but must be compared by year, then month, then day: as plain
    // text 30-12-2018 would come before 01-02-2019. The folder, the .inf and the .zip drop out,
    // and .XML counts as .xml. A number in brackets after the date is accepted, so "(2)" sorts as
    // 30-12-2017, while "(x)" makes the name undated. Undated documents come last, here in the
    // order they were given.
    const std::vector<std::u16string> entries = {u"/b/36/36 20/36 20 1/36 20 1 5",
                                                 u"/b/36/36 20/36 20 1/36 20 1 22-11-2016.xml",
                                                 u"/b/36/36 20/36 20 1/36 20 1 22-11-2016.inf",
                                                 u"/b/36/36 20/36 20 1/36 20 1 22-11-2016.zip",
                                                 u"/b/36/36 20/36 20 1/36 20 1 01-02-2019.XML",
                                                 u"/b/36/36 20/36 20 1/36 20 1 30-12-2018.xml",
                                                 u"/b/36/36 20/36 20 1/undated.xml",
                                                 u"/b/36/36 20/36 20 1/36 20 1 30-12-2017 (2).xml",
                                                 u"/b/36/36 20/36 20 1/36 20 1 30-12-2017 (x).xml",
                                                 u"/b/36/36 20/36 20 1/36 20 1 05-05-2016.xml"};
    EXPECT_EQ(landex::app::DocumentsLatestFirst(entries),
              (std::vector<std::u16string>{
                  u"/b/36/36 20/36 20 1/36 20 1 01-02-2019.XML", u"/b/36/36 20/36 20 1/36 20 1 30-12-2018.xml",
                  u"/b/36/36 20/36 20 1/36 20 1 30-12-2017 (2).xml", u"/b/36/36 20/36 20 1/36 20 1 22-11-2016.xml",
                  u"/b/36/36 20/36 20 1/36 20 1 05-05-2016.xml", u"/b/36/36 20/36 20 1/undated.xml",
                  u"/b/36/36 20/36 20 1/36 20 1 30-12-2017 (x).xml"}));
    // Entries without a document give an empty list, not an error.
    EXPECT_TRUE(landex::app::DocumentsLatestFirst({u"/b/36/36 20"}).empty());
}

TEST_F(CardTest, TextLayoutForATerminal)
{
    const std::string text =
        platform::ToUtf8(landex::app::CardText(CardOf(Samples / "kvoks_v03_MikePodshivalov-building.xml"), 60));
    EXPECT_EQ(text.rfind("Выписка об объекте недвижимости\n===============================\n40:27:000000:171\n", 0), 0u)
        << text;
    // Values start at column 21, counted from 0: the five characters of this label are followed by
    // 16 spaces.
    EXPECT_THAT(text, HasSubstr("\nДата:                29.11.2021\n"));
    // A label wider than its column puts the value on the next line.
    EXPECT_THAT(text, HasSubstr("\nОрган, выдавший документ:\n                     ФГИС ЕГРН\n"));
    // The underline is as long as the heading in characters, not in UTF-8 bytes: six dashes for a
    // word of six letters that takes twelve bytes.
    EXPECT_THAT(text, HasSubstr("\nЗдание\n------\n"));
    EXPECT_THAT(text, HasSubstr("Вид права | Номер и дата регистрации | Правообладатель | Доля\n"));
    EXPECT_THAT(text, HasSubstr("Собственность | № 40-40-27/031/2005-367 от 15.12.2005 | Общество"));
    // A long value is wrapped under itself; no line is wider than asked, but for a table's rows.
    EXPECT_THAT(text, HasSubstr("Наименование:        Здание (завод по производству\n"
                                "                     строительных систем ООО \" Вентал \")\n"));
    // Back to UTF-16, so that the size of a line counts Cyrillic letters as one each rather than
    // as two bytes.
    const auto wide = platform::FromUtf8(text);
    // For a last line without a newline, find returns npos and std::min turns that into the end of
    // the text; start then moves past the end and the loop stops.
    for (size_t start = 0; start < wide.size();) {
        const auto end = std::min(wide.find(u'\n', start), wide.size());
        const std::u16string_view view(wide.data() + start, end - start);
        // Table rows are told apart by their column separator and may be wider, so a wrapped value
        // containing the same separator would go unchecked.
        if (view.find(u" | ") == std::u16string_view::npos) {
            EXPECT_LE(view.size(), 60u) << platform::ToUtf8(std::u16string(view));
        }
        start = end + 1;
    }
}

} // namespace
