// The window's line for a described row: the person's line with the engine's line beside it.
#include "TestSupport.h"
#include "app/InformationReport.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

// What the engine gives for one row: its ready line, and the same values as separate fields. The
// fields are kept apart because the line cannot be split back reliably once a number contains a
// comma.
struct EngineLine
{
    const char16_t* line;
    bool described;
    const char16_t* number;
    const char16_t* date;
    const char16_t* certification;
};

struct LineCase
{
    const char* name;
    const char* description; // the .inf beside the document; nullptr for none
    EngineLine engine;
    const char16_t* shown;
};

class InformationLineShown : public testing::TestWithParam<LineCase>
{
};

// ShownLine gets no kind from the engine; it has to find it in the description file that shares
// the document's path and name.
TEST_P(InformationLineShown, ReadsAsAPersonWouldWithTheEngineLineBeside)
{
    const auto& c = GetParam();
    testsupport::ScratchDir scratch;
    // The document itself is never written, only its .inf, so the shown line cannot depend on
    // reading the XML. The scratch folder must live until ShownLine has run.
    const auto document = scratch.path() / "40 27 040101 253 29-11-2021.xml";
    if (c.description)
        testsupport::WriteText(scratch.path() / "40 27 040101 253 29-11-2021.inf", c.description);
    // Filled by position, so the order must follow the members of InformationLine; the fourth is
    // left empty because no case here uses it.
    const landex::app::InformationLine line{document.u16string(), c.engine.line, c.engine.described,    {},
                                            c.engine.number,      c.engine.date, c.engine.certification};
    EXPECT_EQ(platform::ToUtf8(landex::app::ShownLine(line)), platform::ToUtf8(c.shown));
}

// Shared by the rows that differ only in their description. The line is the three fields joined by
// commas, and the date is in year-month-day order, so 2021-11-29 has to come out as 29.11.2021.
constexpr EngineLine Engine{u"40:27:040101:253,2021-11-29,99/2021/434426172", true, u"40:27:040101:253", u"2021-11-29",
                            u"99/2021/434426172"};

// The person's part reads number, dash, kind, date and certificate, then three spaces and the
// engine's line in brackets. A missing part goes with its separator: the plan has no certificate,
// so no "№" is shown, while the engine's line keeps its trailing comma. For a row that is not
// described the line comes back bare, without brackets, even though a description lies beside it.
INSTANTIATE_TEST_SUITE_P(
    Rows, InformationLineShown,
    testing::Values(LineCase{"extract", "<Landex><KVdocs><KV/></KVdocs></Landex>", Engine,
                             u"40:27:040101:253 — выписка, 29.11.2021, № 99/2021/434426172   "
                             u"(40:27:040101:253,2021-11-29,99/2021/434426172)"},
                    LineCase{"plan",
                             "<Landex><KPTdocs/></Landex>",
                             {u"40:27:040101,2021-11-29,", true, u"40:27:040101", u"2021-11-29", u""},
                             u"40:27:040101 — кадастровый план территории, 29.11.2021   (40:27:040101,2021-11-29,)"},
                    LineCase{"passport", "<Landex><KPdocs/></Landex>", Engine,
                             u"40:27:040101:253 — кадастровый паспорт, 29.11.2021, № 99/2021/434426172   "
                             u"(40:27:040101:253,2021-11-29,99/2021/434426172)"},
                    LineCase{"rights", "<Landex><EGRPdocs/></Landex>", Engine,
                             u"40:27:040101:253 — выписка о правах, 29.11.2021, № 99/2021/434426172   "
                             u"(40:27:040101:253,2021-11-29,99/2021/434426172)"},
                    // Without its description the kind is left out; the rest still reads.
                    LineCase{"no description", nullptr, Engine,
                             u"40:27:040101:253 — 29.11.2021, № 99/2021/434426172   "
                             u"(40:27:040101:253,2021-11-29,99/2021/434426172)"},
                    // The fields as the engine gave them, whatever they hold: a comma splits none of them.
                    LineCase{"comma in the number",
                             "<Landex><KVdocs/></Landex>",
                             {u"40:27:040101:253,254,2021-11-29,1", true, u"40:27:040101:253,254", u"2021-11-29", u"1"},
                             u"40:27:040101:253,254 — выписка, 29.11.2021, № 1   (40:27:040101:253,254,2021-11-29,1)"},
                    // A row that is no document stays as it is.
                    LineCase{"not described",
                             "<Landex><KVdocs/></Landex>",
                             {u"a.zip не является xml!", false, u"", u"", u""},
                             u"a.zip не является xml!"}),
    [](const testing::TestParamInfo<LineCase>& param) {
        // GoogleTest does not accept spaces in a test's name, so "no description" becomes
        // "no_description". Two names that differ only in a space and an underscore would clash.
        std::string name = param.param.name;
        for (auto& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

} // namespace
