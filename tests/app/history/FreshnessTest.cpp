// The card's line about a document that a newer one of its object, or its age, has overtaken.
#include "app/history/Freshness.h"
#include "TestSupport.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using landex::app::history::FreshnessLine;

// One folder's state on a given day and the line expected for it; an empty line means nothing has
// overtaken the document.
struct Case
{
    const char* name;
    std::vector<const char*> beside; // other stored files of the folder
    int today;                       // yyyymmdd
    const char* line;
};

class FreshnessCase : public testing::TestWithParam<Case>
{
};

TEST_P(FreshnessCase, SaysWhatOvertookTheDocument)
{
    testsupport::ScratchDir scratch;
    const auto folder = scratch / "40 27 040101 253";
    fs::create_directories(folder);
    // The date stands in the file's name alone, as the content is a bare element.
    const auto document = folder / "40 27 040101 253 29-11-2021.xml";
    testsupport::WriteText(document, "<doc/>");
    for (const char* name : GetParam().beside)
        testsupport::WriteText(folder / name, "<doc/>");
    // The last argument is the age limit in days.
    EXPECT_EQ(platform::ToUtf8(FreshnessLine(platform::FromUtf8(document.string()), GetParam().today, 30)),
              GetParam().line);
}

// From 29 November to 29 December 2021 is 30 days, still within the limit; a day later it is 31
// and the line appears. The cases with neighbours use 1 December, two days on, so age cannot be
// what speaks. A newer date given by both an .xml and a .zip is told once.
INSTANTIATE_TEST_SUITE_P(
    Documents, FreshnessCase,
    testing::Values(Case{"Fresh", {}, 20211229, ""},
                    Case{"PastTheAge", {}, 20211230, "Документу 31 дн.: он старше 30 дн., пора заказать новый."},
                    Case{"NewerBeside",
                         {"40 27 040101 253 01-03-2022.xml", "40 27 040101 253 01-03-2022.zip"},
                         20211201,
                         "Есть более новый документ этого объекта от 01.03.2022."},
                    Case{"OlderAndSameDayBesideAreNoNewer",
                         {"40 27 040101 253 01-03-2020.xml", "40 27 040101 253 29-11-2021 (2).xml"},
                         20211201,
                         ""},
                    Case{"AnotherNumbersDocumentIsNoNewer", {"40 27 040101 254 01-03-2022.xml"}, 20211201, ""}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

} // namespace
