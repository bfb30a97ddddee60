// The window's line for a described row: the person's line with the engine's line beside it.
#include "TestSupport.h"
#include "app/InformationReport.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

struct LineCase
{
    const char* name;
    const char* description; // the .inf beside the document; nullptr for none
    const char16_t* engineLine;
    bool described;
    const char16_t* shown;
};

class InformationLineShown : public testing::TestWithParam<LineCase>
{
};

TEST_P(InformationLineShown, ReadsAsAPersonWouldWithTheEngineLineBeside)
{
    const auto& c = GetParam();
    testsupport::ScratchDir scratch;
    const auto document = scratch.path() / "40 27 040101 253 29-11-2021.xml";
    if (c.description)
        testsupport::WriteText(scratch.path() / "40 27 040101 253 29-11-2021.inf", c.description);
    const landex::app::InformationLine line{document.u16string(), c.engineLine, c.described, {}};
    EXPECT_EQ(platform::ToUtf8(landex::app::ShownLine(line)), platform::ToUtf8(c.shown));
}

constexpr char16_t Engine[] = u"40:27:040101:253,2021-11-29,99/2021/434426172";

INSTANTIATE_TEST_SUITE_P(
    Rows, InformationLineShown,
    testing::Values(LineCase{"extract", "<Landex><KVdocs><KV/></KVdocs></Landex>", Engine, true,
                             u"40:27:040101:253 — выписка, 29.11.2021, № 99/2021/434426172   "
                             u"(40:27:040101:253,2021-11-29,99/2021/434426172)"},
                    LineCase{"plan", "<Landex><KPTdocs/></Landex>", u"40:27:040101,2021-11-29,", true,
                             u"40:27:040101 — кадастровый план территории, 29.11.2021   (40:27:040101,2021-11-29,)"},
                    LineCase{"passport", "<Landex><KPdocs/></Landex>", Engine, true,
                             u"40:27:040101:253 — кадастровый паспорт, 29.11.2021, № 99/2021/434426172   "
                             u"(40:27:040101:253,2021-11-29,99/2021/434426172)"},
                    LineCase{"rights", "<Landex><EGRPdocs/></Landex>", Engine, true,
                             u"40:27:040101:253 — выписка о правах, 29.11.2021, № 99/2021/434426172   "
                             u"(40:27:040101:253,2021-11-29,99/2021/434426172)"},
                    // Without its description the kind is left out; the rest still reads.
                    LineCase{"no description", nullptr, Engine, true,
                             u"40:27:040101:253 — 29.11.2021, № 99/2021/434426172   "
                             u"(40:27:040101:253,2021-11-29,99/2021/434426172)"},
                    // A line not of the engine's shape, and a row that is no document, stay as they are.
                    LineCase{"odd line", "<Landex><KVdocs/></Landex>", u"40:27:040101:253", true, u"40:27:040101:253"},
                    LineCase{"not described", "<Landex><KVdocs/></Landex>", u"a.zip не является xml!", false,
                             u"a.zip не является xml!"}),
    [](const testing::TestParamInfo<LineCase>& param) {
        std::string name = param.param.name;
        for (auto& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

} // namespace
