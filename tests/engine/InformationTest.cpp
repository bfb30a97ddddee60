/*
 * Checks the one-line description an engine gives for a document: number, certification date and
 * certification number joined by commas, or a message in their place. The tests write small XML
 * documents, which the engine turns into an info file through the stylesheet above. That file
 * stays beside the document with the ending .inf and answers later calls as long as it carries a
 * Version. A test can therefore steer the answer from either side, by writing the document or by
 * writing the info file directly.
 */
#include "EngineFixture.h"

#include "platform/Exception.h"

#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;

// Documents of the form <doc kind=".." name=".." cdate=".." cnum=".." version=".."/>; a kind of "none"
// gives no entry, a missing cdate no certification block.
const char* const TestStylesheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/doc">
    <Landex>
      <xsl:if test="@version"><xsl:attribute name="Version"><xsl:value-of select="@version"/></xsl:attribute></xsl:if>
      <xsl:if test="@kind != 'none'">
        <xsl:element name="{@kind}docs">
          <xsl:element name="{@kind}">
            <xsl:attribute name="Name"><xsl:value-of select="@name"/></xsl:attribute>
            <xsl:if test="@cdate">
              <Certification_Doc><Date><xsl:value-of select="@cdate"/></Date><Number><xsl:value-of select="@cnum"/></Number></Certification_Doc>
            </xsl:if>
          </xsl:element>
        </xsl:element>
      </xsl:if>
    </Landex>
  </xsl:template>
</xsl:stylesheet>
)";

class Information : public EngineFixture
{
protected:
    // Writes the stylesheet before returning its path, so the path handed out names an existing
    // file. Calling it again writes the same text.
    fs::path StylesheetPath() const override
    {
        testsupport::WriteText(scratch / "test.xsl", TestStylesheet);
        return scratch / "test.xsl";
    }

    // The attributes go into the element as they stand, so the caller supplies the quotes and any
    // XML escaping. The name is relative to the base, and the returned path is what
    // ShowInformation takes.
    std::u16string Document(const std::string& attributes, const std::string& name = "36/doc.xml")
    {
        return AddFile(name, "<doc " + attributes + "/>");
    }
};

TEST_F(Information, EntriesThatAreNotXmlDocumentsAreNamed)
{
    // Of the names below only this folder is created; the others do not exist, yet they get the
    // same answer. The decision thus rests on the ending and comes before any reading. "a.XMLX"
    // shows that merely beginning with .xml is not enough.
    AddFolder("36/36 20");
    for (const auto* name : {"36 20", "a.zip", "a.inf", "a.XMLX", "noext"})
        EXPECT_EQ(engine->ShowInformation(BaseU16() + u"/36/" + fs::u8path(name).u16string()),
                  fs::u8path(name).u16string() + u" не является xml!");
}

// The import keeps an item's letter case (DOC.XML is stored as ".XML"); such a document is described too.
TEST_F(Information, ADocumentStoredInCapitalsIsDescribed)
{
    for (const auto* name : {"36/doc.XML", "36/other.Xml"}) {
        const auto doc =
            Document(R"(kind="KV" version="1" name="36:20:0000000:12" cdate="2015-03-20" cnum="36/1")", name);
        EXPECT_EQ(engine->ShowInformation(doc), u"36:20:0000000:12,2015-03-20,36/1") << name;
    }
}

TEST_F(Information, MissingInfoFileIsMadeOnceAndThenRead)
{
    const auto doc = Document(R"(kind="KV" version="1" name="36:20:0000000:12" cdate="2015-03-20" cnum="36/15-1234")");
    // The info file takes the document's name with the ending replaced: doc.xml gives doc.inf.
    const auto inf = Base() / "36/doc.inf";
    EXPECT_EQ(engine->ShowInformation(doc), u"36:20:0000000:12,2015-03-20,36/15-1234");
    ASSERT_TRUE(fs::exists(inf));
    // The kept file answers the next call: a changed document is not read again.
    testsupport::WriteText(Base() / "36/doc.xml", R"(<doc kind="KV" version="1" name="changed"/>)");
    EXPECT_EQ(engine->ShowInformation(doc), u"36:20:0000000:12,2015-03-20,36/15-1234");
}

// Without a version attribute the stylesheet leaves Version off the root element. Such an info
// file does not count as finished, so the second call transforms the document again and d1,n1
// becomes d2,n2.
TEST_F(Information, InfoFileWithoutVersionIsMadeAgainOnEveryCall)
{
    const auto doc = Document(R"(kind="KPT" name="36:20:0000000" cdate="d1" cnum="n1")");
    EXPECT_EQ(engine->ShowInformation(doc), u"36:20:0000000,d1,n1");
    testsupport::WriteText(Base() / "36/doc.xml", R"(<doc kind="KPT" name="36:20:0000001" cdate="d2" cnum="n2"/>)");
    EXPECT_EQ(engine->ShowInformation(doc), u"36:20:0000001,d2,n2");
}

TEST_F(Information, EntryChoiceAndMissingParts)
{
    struct Case
    {
        std::string inf;
        std::u16string line;
    };
    // In the first row KPT comes before KV in the file but "kv" is the answer, so the kind decides
    // and not the position. In the second the missing date leaves an empty field, while the comma
    // inside "1,2" is passed on unescaped, giving "kp,,1,2". An EGRP entry alone is answered like
    // an info file with no entry.
    const Case cases[] = {
        {R"(<Landex Version="1"><KPTdocs><KPT Name="kpt"/></KPTdocs><KVdocs><KV Name="kv"/></KVdocs></Landex>)",
         u"kv,,"},
        {R"(<Landex Version="1"><KPdocs><KP Name="kp"><Certification_Doc><Number>1,2</Number></Certification_Doc></KP></KPdocs></Landex>)",
         u"kp,,1,2"},
        {R"(<Landex Version="1"><EGRPdocs><EGRP Name="egrp"/></EGRPdocs></Landex>)", u"Ошибка при получении сведений."},
        {R"(<Landex Version="1"/>)", u"Ошибка при получении сведений."},
    };
    const auto doc = Document(R"(kind="KV" version="1" name="unused")");
    for (const auto& c : cases) {
        // Written before the description is asked for. Since these texts carry a Version they are
        // read as they are; were the file made again from the document, "unused" would turn up in
        // the line.
        testsupport::WriteText(Base() / "36/doc.inf", c.inf);
        EXPECT_EQ(engine->ShowInformation(doc), c.line) << c.inf;
    }
}

// The same description field by field, as the programs take it: a comma in a field is part of it.
TEST_F(Information, IsHandedOverFieldByFieldAsTheLineSaysIt)
{
    IDocumentInformationPtr information;
    ASSERT_EQ(engine->QueryInterface(IID_IDocumentInformation, reinterpret_cast<void**>(information.Put())),
              platform::S_OK);
    struct Case
    {
        const char* name;
        std::string attributes;
        TDocumentInformation described;
    };
    // The expected values stand in the order flag, number, date, certification, line. The first
    // line, "36:20:1,2,2015-03-20,36/1,5", has four commas for three fields and could not be split
    // back, which is why the fields are compared separately. Where nothing is described, the three
    // fields are empty and only the line carries the message. The file names differ so that no row
    // is answered from another row's info file.
    const Case cases[] = {
        {"36/a.xml",
         R"(kind="KV" version="1" name="36:20:1,2" cdate="2015-03-20" cnum="36/1,5")",
         {true, u"36:20:1,2", u"2015-03-20", u"36/1,5", u"36:20:1,2,2015-03-20,36/1,5"}},
        {"36/b.XML", R"(kind="KPT" version="1" name="36:20")", {true, u"36:20", u"", u"", u"36:20,,"}},
        {"36/c.xml", R"(kind="none" version="1")", {false, u"", u"", u"", u"Ошибка при получении сведений."}},
        {"36/d.zip", R"(kind="KV" version="1" name="36:20:1")", {false, u"", u"", u"", u"d.zip не является xml!"}},
    };
    for (const auto& c : cases) {
        const auto doc = Document(c.attributes, c.name);
        const auto got = information->DescribeDocument(doc);
        EXPECT_EQ(got.Described, c.described.Described) << c.name;
        EXPECT_EQ(got.Number, c.described.Number) << c.name;
        EXPECT_EQ(got.Date, c.described.Date) << c.name;
        EXPECT_EQ(got.Certification, c.described.Certification) << c.name;
        EXPECT_EQ(got.Line, c.described.Line) << c.name;
        // By now an info file may already be there from the call above, so this also compares a
        // fresh description with a kept one.
        EXPECT_EQ(engine->ShowInformation(doc), got.Line) << c.name;
    }
}

TEST_F(Information, UnreadableFilesRaiseTheirOwnErrors)
{
    const auto doc = AddFile("36/bad.xml", "not xml at all");
    try {
        engine->ShowInformation(doc);
        // Reached only if nothing was thrown; without it a missing error would pass unnoticed.
        FAIL();
    } catch (const platform::Exception& e) {
        // Searching backwards from position 0 can match only at the start, so this compares just
        // the beginning: the quoted path and a line break. The text after that is left open.
        EXPECT_EQ(e.Message().rfind(u"Ошибка в обработке файла \"" + doc + u"\"\r\n", 0), 0u);
    }
    // This document is sound and only its info file has the wrong root element. The exception
    // shows that such a file is reported and not quietly made again, unlike one that merely lacks
    // its Version.
    const auto other = Document(R"(kind="KV" version="1" name="x")", "36/other.xml");
    testsupport::WriteText(Base() / "36/other.inf", "<NotLandex/>");
    EXPECT_THROW(engine->ShowInformation(other), platform::Exception);
}

// Each engine makes its document-info files with its own configured stylesheet, whichever was created last.
TEST_F(Information, TwoEnginesInOneProcessKeepTheirOwnStylesheets)
{
    std::string other = TestStylesheet;
    const std::string number = "<Number><xsl:value-of select=\"@cnum\"/></Number>";
    // The fragment must occur in the stylesheet letter for letter: if find fails, replace throws
    // std::out_of_range. Keep both in step when editing the stylesheet.
    other.replace(other.find(number), number.size(), "<Number>other</Number>");
    const auto program = scratch / "other-program";
    testsupport::WriteText(program / "other.xsl", other);
    // Both engines share one base folder and differ in their stylesheet, so a differing
    // certification number can only come from the stylesheet.
    testsupport::WriteText(program / "Landex.ini",
                           "[Landex]\nXSLTFile=other.xsl\nXSDFile=Landex.xsd\nDirectory=" + Base().string() + "\n");
    const IDataBasePtr second(new TDataBase(program.u16string()));

    const auto attributes = R"(kind="KV" version="1" name="36:20:0000000:12" cdate="2015-03-20" cnum="36/15-1234")";
    // Two documents with equal content are needed, because an info file made by one engine would
    // answer for the other as well.
    const auto first = Document(attributes, "36/first.xml");
    const auto theirs = Document(attributes, "36/second.xml");
    EXPECT_EQ(engine->ShowInformation(first), u"36:20:0000000:12,2015-03-20,36/15-1234");
    EXPECT_EQ(second->ShowInformation(theirs), u"36:20:0000000:12,2015-03-20,other");
    // Removing the kept file forces a new transformation after the second engine has used its own
    // stylesheet. A stylesheet shared by the process would now give "other".
    fs::remove(Base() / "36/first.inf");
    EXPECT_EQ(engine->ShowInformation(first), u"36:20:0000000:12,2015-03-20,36/15-1234") << "made again, still its own";
}

} // namespace
