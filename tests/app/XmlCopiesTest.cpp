// A program and the engine module each link their own copy of the XML layer, while libxml2's allocation
// functions are one set per process: a copy's memory limit holds whichever copy read XML last.
#include "AppFixture.h"
#include "platform/Text.h"
#include "platform/XmlLoader.h"

namespace apptest {
namespace {

class XmlCopies : public AppFixture
{
protected:
    // The program's own load of a document of a few MiB under a limit of 1 MiB.
    void ExpectTheProgramsLimitHolds()
    {
        std::string text = "<doc>";
        for (int i = 0; i < 50000; ++i)
            text += "<e n='" + std::to_string(i) + "'>text " + std::to_string(i) + "</e>";
        text += "</doc>";
        const auto path = scratch / "big.xml";
        testsupport::WriteText(path, text);
        platform::XmlLoadOptions options;
        options.memoryLimit = size_t{1} << 20;
        platform::XmlMessages messages;
        EXPECT_FALSE(platform::LoadXml(path.u16string(), options, messages));
        EXPECT_NE(platform::ToUtf8(messages.Text()).find("The document does not fit in memory: 1 MiB"),
                  std::string::npos)
            << platform::ToUtf8(messages.Text());
    }
};

TEST_F(XmlCopies, TheProgramsLimitHoldsBeforeAndAfterTheEngineReadADocument)
{
    ExpectTheProgramsLimitHolds();
    std::u16string log;
    engine->LoadZip(SampleArchive("parcel.zip", ParcelSample).u16string(), &log);
    ASSERT_NE(log.find(u"документ сохранён как"), std::u16string::npos) << platform::ToUtf8(log);
    ExpectTheProgramsLimitHolds();
}

} // namespace
} // namespace apptest
