// The document-info binding: reads of present and absent nodes, collections, loading failures.
#include "engine/XmlClasses.h"
#include "TestSupport.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ScratchDir;

// Fixture for the binding tests: text is written to a file in the scratch directory and opened
// with LoadLandex, so every test goes through the real parser. Load hands back the root for
// reading and editing, while LoadError and LoadErrorOf return the message of an expected failure.
class XmlClassesTest : public testing::Test
{
protected:
    IXMLLandex Load(const std::string& text, const std::string& name = "doc.inf")
    {
        testsupport::WriteText(scratch / name, text);
        return LoadLandex((scratch / name).u16string());
    }

    std::string LoadError(const std::string& text, const std::string& name = "bad.inf")
    {
        testsupport::WriteText(scratch / name, text);
        return LoadErrorOf((scratch / name).u16string());
    }

    // Takes a path instead of text, so it also serves for files and folders that were never
    // written. When nothing is raised it records a failure and returns an empty string, and the
    // calling test goes on.
    static std::string LoadErrorOf(const std::u16string& path)
    {
        try {
            LoadLandex(path);
        } catch (const platform::Exception& error) {
            return error.what();
        }
        ADD_FAILURE() << "LoadLandex did not raise";
        return {};
    }

    ScratchDir scratch;
};

// A fragment, not a document: callers wrap it in Landex and KVdocs. The Date attribute and the
// Date element inside Certification_Doc differ by one day, so reading one in place of the other
// would show.
const char* const KvEntry = R"(<KV CodeType="558203" Version="07" Name="36:20:0000000:12" Date="2015-03-20">
  <SubItems><SubItem Name="a" Code="1"/><SubItem Name="b" Code="2"/></SubItems>
  <Certification_Doc><Organization>Кадастровая палата</Organization><Date>2015-03-21</Date>
    <Number>36/15-1</Number><Appointment>инженер</Appointment><FIO>Иванов И. И.</FIO></Certification_Doc>
</KV>)";

// Absent collections come back as usable objects with a count of 0, so callers need no null check.
TEST_F(XmlClassesTest, EmptyRootHasNoEntriesAndEmptyVersion)
{
    const auto root = Load("<Landex/>");
    EXPECT_EQ(root->Get_Version(), u"");
    EXPECT_EQ(root->Get_KVdocs()->Count(), 0);
    EXPECT_EQ(root->Get_KPTdocs()->Count(), 0);
    EXPECT_EQ(root->Get_KPdocs()->Count(), 0);
    EXPECT_EQ(root->Get_EGRPdocs()->Count(), 0);
}

TEST_F(XmlClassesTest, ReadsEveryFieldOfAnEntry)
{
    const auto root = Load(std::string("<Landex Version=\"1.2\"><KVdocs>") + KvEntry + "</KVdocs></Landex>");
    EXPECT_EQ(root->Get_Version(), u"1.2");
    const auto kv = root->Get_KVdocs()->Get_Item(0);
    EXPECT_EQ(kv->Get_CodeType(), u"558203");
    EXPECT_EQ(kv->Get_Version(), u"07");
    EXPECT_EQ(kv->Get_Name(), u"36:20:0000000:12");
    EXPECT_EQ(kv->Get_Date(), u"2015-03-20");
    const auto subItems = kv->Get_SubItems();
    ASSERT_EQ(subItems->Count(), 2);
    // Indexes start at 0, so 1 is the second item.
    EXPECT_EQ(subItems->Get_Item(1)->Get_Name(), u"b");
    EXPECT_EQ(subItems->Get_Item(1)->Get_Code(), u"2");
    const auto cert = kv->Get_Certification_Doc();
    EXPECT_EQ(cert->Get_Organization(), u"Кадастровая палата");
    EXPECT_EQ(cert->Get_Date(), u"2015-03-21");
    EXPECT_EQ(cert->Get_Number(), u"36/15-1");
    EXPECT_EQ(cert->Get_Appointment(), u"инженер");
    EXPECT_EQ(cert->Get_FIO(), u"Иванов И. И.");
}

// Reading an absent attribute or element gives an empty string, and asking for an absent child
// element creates it in the tree.
TEST_F(XmlClassesTest, AbsentNodesReadEmptyAndAreCreated)
{
    const auto root = Load("<Landex><KVdocs><KV/></KVdocs></Landex>");
    const auto kv = root->Get_KVdocs()->Get_Item(0);
    EXPECT_EQ(kv->Get_Name(), u"");
    EXPECT_EQ(kv->Get_Date(), u"");
    EXPECT_EQ(kv->Get_Certification_Doc()->Get_Date(), u"");
    EXPECT_EQ(kv->Get_Certification_Doc()->Get_Number(), u"");
    EXPECT_EQ(kv->Get_SubItems()->Count(), 0);
    // The created children are the ones read next time, not new copies.
    kv->Get_Certification_Doc()->Set_Number(u"7");
    EXPECT_EQ(kv->Get_Certification_Doc()->Get_Number(), u"7");
    // The item is added through one binding object and counted through another, so both must refer
    // to the same node.
    kv->Get_SubItems()->Add()->Set_Code(u"x");
    EXPECT_EQ(kv->Get_SubItems()->Count(), 1);
}

// Indexes count KV elements only. Among all child nodes the third entry would be at 5, behind a
// comment, another element and a text, but here it is at 2.
TEST_F(XmlClassesTest, EntriesKeepDocumentOrderAndOtherChildrenAreIgnored)
{
    const auto root = Load(R"(<Landex><KPTdocs><KPT Name="kpt"/></KPTdocs>
        <KVdocs><KV Name="first"/><!-- c --><Other/><KV Name="second"/>text<KV Name="third"/></KVdocs></Landex>)");
    const auto kvs = root->Get_KVdocs();
    ASSERT_EQ(kvs->Count(), 3);
    EXPECT_EQ(kvs->Get_Item(0)->Get_Name(), u"first");
    EXPECT_EQ(kvs->Get_Item(2)->Get_Name(), u"third");
    EXPECT_EQ(root->Get_KPTdocs()->Count(), 1) << "KPTdocs before KVdocs in the file is still found";
    EXPECT_EQ(root->Get_KPTdocs()->Get_Item(0)->Get_Name(), u"kpt");
}

TEST_F(XmlClassesTest, EntryOnlyInEgrpDocs)
{
    const auto root = Load(R"(<Landex><EGRPdocs><EGRP Name="36:1:2:3"/></EGRPdocs></Landex>)");
    EXPECT_EQ(root->Get_KVdocs()->Count(), 0);
    EXPECT_EQ(root->Get_KPTdocs()->Count(), 0);
    EXPECT_EQ(root->Get_KPdocs()->Count(), 0);
    ASSERT_EQ(root->Get_EGRPdocs()->Count(), 1);
    EXPECT_EQ(root->Get_EGRPdocs()->Get_Item(0)->Get_Name(), u"36:1:2:3");
}

// The local name KV matches, but the element belongs to a namespace, so it is passed over without
// an error. A namespace on the root, by contrast, makes loading fail.
TEST_F(XmlClassesTest, NamespacedElementsAreNotBound)
{
    const auto root = Load(R"(<Landex xmlns:x="urn:x"><KVdocs><x:KV Name="other"/></KVdocs></Landex>)");
    EXPECT_EQ(root->Get_KVdocs()->Count(), 0);
}

// With two entries, Get_Item and Delete accept 0 and 1, while Insert also accepts 2, the place
// after the last one. That is why Insert is tried with 3.
TEST_F(XmlClassesTest, IndexOutsideTheCollectionRaises)
{
    const auto root = Load(R"(<Landex><KVdocs><KV/><KV/></KVdocs></Landex>)");
    const auto kvs = root->Get_KVdocs();
    for (const int index : {-1, 2, 100}) {
        EXPECT_THROW(kvs->Get_Item(index), platform::Exception) << index;
        EXPECT_THROW(kvs->Delete(index), platform::Exception) << index;
    }
    EXPECT_THROW(kvs->Insert(3), platform::Exception);
    EXPECT_THROW(kvs->Insert(-1), platform::Exception);
    EXPECT_THROW(root->Get_KPdocs()->Get_Item(0), platform::Exception);
    // The refused calls must not have changed anything.
    EXPECT_EQ(kvs->Count(), 2);
}

TEST_F(XmlClassesTest, AddInsertDeleteRemoveClear)
{
    // Tail is a sibling that is not an entry. It must not disturb where new entries go or how they
    // are counted.
    const auto root = Load(R"(<Landex><KVdocs><KV Name="a"/><KV Name="b"/><Tail/></KVdocs></Landex>)");
    const auto kvs = root->Get_KVdocs();
    kvs->Add()->Set_Name(u"c");
    kvs->Insert(0)->Set_Name(u"first");
    // An index equal to the count appends.
    kvs->Insert(kvs->Count())->Set_Name(u"last");
    // Reads the collection anew at each call, so one lambda shows the order after every change.
    auto names = [&] {
        std::u16string all;
        for (int i = 0; i < kvs->Count(); ++i)
            all += kvs->Get_Item(i)->Get_Name() + u",";
        return all;
    };
    EXPECT_EQ(names(), u"first,a,b,c,last,");

    kvs->Delete(1);
    EXPECT_EQ(names(), u"first,b,c,last,");
    // Remove returns the index the entry had: c is at 2 in first, b, c, last.
    EXPECT_EQ(kvs->Remove(kvs->Get_Item(2)), 2);
    EXPECT_EQ(names(), u"first,b,last,");
    // The Add here really creates a KPT entry, and the last check of this test counts it.
    EXPECT_EQ(kvs->Remove(root->Get_KPTdocs()->Add()), -1) << "an entry of another collection";
    EXPECT_EQ(kvs->Remove(nullptr), -1);

    kvs->Clear();
    EXPECT_EQ(kvs->Count(), 0);
    EXPECT_EQ(root->Get_KPTdocs()->Count(), 1) << "Clear touches only its own entries";
}

// Binding objects keep what they refer to alive. The entry is deleted and the root goes out of
// scope, yet the name, the certificate and even a write still work.
TEST_F(XmlClassesTest, BindingObjectsOutliveTheRootAndDeletedEntries)
{
    IXMLTXmlItem kv;
    IXMLTXmlItem_Certification_Doc cert;
    {
        auto root = Load(std::string("<Landex><KVdocs>") + KvEntry + "</KVdocs></Landex>");
        kv = root->Get_KVdocs()->Get_Item(0);
        cert = kv->Get_Certification_Doc();
        // The entry is deleted only after kv and cert were taken, so both now point into a
        // detached part of the tree.
        root->Get_KVdocs()->Delete(0);
    }
    EXPECT_EQ(kv->Get_Name(), u"36:20:0000000:12");
    EXPECT_EQ(cert->Get_Number(), u"36/15-1");
    kv->Set_Date(u"2016-01-01");
    EXPECT_EQ(kv->Get_Date(), u"2016-01-01");
}

TEST_F(XmlClassesTest, WrittenTextsReadBackAsGiven)
{
    const auto root = Load("<Landex/>");
    // The text already contains what looks like an escaped ampersand and an entity reference. It
    // has to come back character for character, so a setter must neither interpret nor drop them.
    const std::u16string tricky = u"a &amp; <b> \"q\" 'z' &x; Ёж";
    const auto kv = root->Get_KVdocs()->Add();
    kv->Set_Name(tricky);
    kv->Get_Certification_Doc()->Set_FIO(tricky);
    // A second write replaces the element's text instead of adding to it.
    kv->Get_Certification_Doc()->Set_FIO(tricky + u"!");
    root->Set_Version(u"2");
    EXPECT_EQ(kv->Get_Name(), tricky);
    EXPECT_EQ(kv->Get_Certification_Doc()->Get_FIO(), tricky + u"!");
    EXPECT_EQ(root->Get_Version(), u"2");
}

TEST_F(XmlClassesTest, LoadsTheEncodingTheFileDeclares)
{
    // "Иванов" in windows-1251.
    const auto root = Load("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                           "<Landex><KVdocs><KV Name=\"\xC8\xE2\xE0\xED\xEE\xE2\"/></KVdocs></Landex>");
    EXPECT_EQ(root->Get_KVdocs()->Get_Item(0)->Get_Name(), u"Иванов");
}

// The parser's reason and the path must both be in the message. A root with the right local name
// but a namespace is refused like a wrong name, and an entity from the document's own DOCTYPE
// counts as undefined, as it does for the transform.
TEST_F(XmlClassesTest, LoadingFailures)
{
    const struct
    {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        {"empty", "", "Document is empty"},
        {"not xml", "PK\x03\x04\x14\x00\x00\x00", "Start tag expected"},
        {"truncated", "<Landex><KVdocs>", "Premature end of data"},
        {"wrong root", "<Landexx/>", "is not Landex"},
        {"namespaced root", "<Landex xmlns=\"urn:x\"/>", "is not Landex"},
        {"own entity", "<!DOCTYPE Landex [<!ENTITY v \"1\">]><Landex Version=\"&v;\"/>", "'v' not defined"},
    };
    for (const auto& c : cases) {
        const std::string message = LoadError(c.text);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find((scratch / "bad.inf").string()), std::string::npos) << c.name << ": " << message;
    }
}

TEST_F(XmlClassesTest, MissingFileOrFolderRaises)
{
    EXPECT_NE(LoadErrorOf((scratch / "missing.inf").u16string()).find("No such file"), std::string::npos);
    // The path is the scratch directory itself: it exists, but it cannot be read as a file.
    EXPECT_NE(LoadErrorOf(scratch.u16()).find("Is a directory"), std::string::npos);
}

// Both loads use the default name and texts of equal length, so a result kept by path or size
// would give 1 again.
TEST_F(XmlClassesTest, EveryCallReadsTheFileAnew)
{
    EXPECT_EQ(Load("<Landex Version=\"1\"/>")->Get_Version(), u"1");
    EXPECT_EQ(Load("<Landex Version=\"2\"/>")->Get_Version(), u"2");
}

} // namespace
