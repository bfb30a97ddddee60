// landex card prints the card of stored documents, named by path or by number.
#include "CliFixture.h"

#include <gmock/gmock.h>

namespace clitest {
namespace {

using testing::HasSubstr;
using testing::Not;
using CardTest = FiledBaseTest;

TEST_F(CardTest, HtmlByDefaultOneCardPerDocument)
{
    const auto result = program.Run({"card", Building().string(), Room().string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out.rfind("<html xmlns=\"http://www.w3.org/1999/xhtml\">", 0), 0u);
    EXPECT_THAT(result.out, HasSubstr("<p class=\"number\">40:27:000000:171</p>"));
    EXPECT_THAT(result.out, HasSubstr("<p class=\"number\">40:27:040101:253</p>"));
    EXPECT_EQ(program.Run({"card", "--html", Building().string()}).out, program.Run({"card", Building().string()}).out);
}

// On a terminal the text layout is the default; --html still gives XHTML there.
TEST_F(CardTest, ATerminalIsShownTheTextLayout)
{
    const auto strip = [](std::string text) {
        std::erase(text, '\r');
        return text;
    };
    const auto onTerminal = program.Run({"card", Building().string()}, {}, ErrorStream::OutputTerminal);
    EXPECT_EQ(onTerminal.status, 0) << onTerminal.err;
    EXPECT_EQ(strip(onTerminal.out), program.Run({"card", "--text", Building().string()}).out);
    const auto html = program.Run({"card", "--html", Building().string()}, {}, ErrorStream::OutputTerminal);
    EXPECT_EQ(strip(html.out).rfind("<html", 0), 0u) << html.out.substr(0, 200);
}

TEST_F(CardTest, TextForATerminal)
{
    const auto result = program.Run({"card", "--text", Building().string(), Room().string()});
    EXPECT_EQ(result.status, 0) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"Выписка об объекте недвижимости", "===============================",
                                        "40:27:000000:171", "Дата:                     29.11.2021"}));
    EXPECT_THAT(result.out, HasSubstr("\nКадастровая стоимость:     396\u00a0017\u00a0341,79\u00a0руб.\n"));
    EXPECT_THAT(result.out, HasSubstr("\nИпотека | № 40:27:000000:171-40/066/2020-4 от 31.08.2020 | с 31.08.2020 по "
                                      "01.07.2021 | Акционерное общество \"Банк Финсервис\", ИНН: 7750004270\n"));
    // The second card follows after one blank line.
    EXPECT_THAT(result.out, HasSubstr("\n\nКадастровый паспорт\n===================\n40:27:040101:253\n"));
    // A row whose last cell is empty ends without blanks.
    EXPECT_THAT(result.out, HasSubstr("ИНН: 4025007580 |\n"));
    EXPECT_THAT(result.out, Not(HasSubstr("<")));
    EXPECT_EQ(program.Run({"card", "--text", "--html", Building().string()}).status, 2);
}

// On a terminal the card keeps its own line breaks; only control characters within a line are escaped.
TEST_F(CardTest, TextOnATerminalIsLaidOutLineByLine)
{
    const auto onTerminal = program.Run({"card", "--text", Building().string()}, {}, ErrorStream::OutputTerminal);
    const auto toFile = program.Run({"card", "--text", Building().string()});

    EXPECT_EQ(onTerminal.status, 0) << onTerminal.err;
    EXPECT_THAT(onTerminal.out, Not(HasSubstr("\\x0a")));
    std::string text = onTerminal.out;
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end()); // the terminal's line ends
    EXPECT_EQ(text, toFile.out);
}

// A document's own DEL and C1 control (CSI) reach a file as they are; a terminal is shown them escaped, on the
// card's line, and every other line as in the file.
TEST_F(CardTest, ADocumentsControlCharactersAreEscapedOnATerminalWithinTheirLine)
{
    auto text = testsupport::ReadText(Building());
    const auto name = text.find("Вентал");
    ASSERT_NE(name, std::string::npos);
    text.replace(name, std::string("Вентал").size(), "Вен\x7fтал\xc2\x9b");
    const auto document = program.Work() / "controls.xml";
    testsupport::WriteText(document, text);

    auto onTerminal = program.Run({"card", "--text", document.string()}, {}, ErrorStream::OutputTerminal).out;
    const auto toFile = program.Run({"card", "--text", document.string()}).out;

    ASSERT_THAT(toFile, HasSubstr("Вен\x7fтал\xc2\x9b"));
    EXPECT_THAT(onTerminal, HasSubstr("Вен\\x7fтал\\x9b"));
    std::erase(onTerminal, '\r'); // the terminal's line ends
    for (const auto& [escaped, raw] : {std::pair{"\\x7f", "\x7f"}, std::pair{"\\x9b", "\xc2\x9b"}})
        for (auto at = onTerminal.find(escaped); at != std::string::npos; at = onTerminal.find(escaped, at))
            onTerminal.replace(at, std::string(escaped).size(), raw);
    EXPECT_EQ(onTerminal, toFile);
}

// The card ends with the contour sketch: drawn in XHTML, its coordinates only in the text.
TEST_F(CardTest, CardsCarryTheContourSketch)
{
    const auto html = program.Run({"card", "--html", Building().string()});
    EXPECT_EQ(html.status, 0) << html.err;
    EXPECT_THAT(html.out, HasSubstr("<div class=\"contours\">"));
    EXPECT_THAT(html.out, HasSubstr("<svg "));
    EXPECT_LT(html.out.find("<svg "), html.out.find("</body>"));
    const auto text = program.Run({"card", "--text", Building().string()});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("Схема расположения и координаты: 40:27:000000:171\n"));
    EXPECT_THAT(text.out, HasSubstr("Номер точки | X, м | Y, м | Погрешность, м\n"));
    // A room's extract has no contour, and no sketch.
    EXPECT_THAT(program.Run({"card", "--html", Room().string()}).out, Not(HasSubstr("class=\"contours\"")));
}

TEST_F(CardTest, NumberTakesItsLatestDocumentAndSaysSo)
{
    // A second, older extract of the building beside the first.
    const auto older = Building().parent_path() / "40 27 000000 171 01-02-2020.xml";
    fs::copy_file(Building(), older);
    const auto result = program.Run({"card", "--text", "40:27:000000:171"});
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, HasSubstr("40:27:000000:171\n"));
    EXPECT_EQ(result.err,
              "landex: 40:27:000000:171: 2 documents, the latest by date is taken: " + Building().string() + "\n");
    const auto one = program.Run({"card", "40:27:040101:253"});
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.err, "");
    EXPECT_THAT(one.out, HasSubstr("<p class=\"number\">40:27:040101:253</p>"));
}

// Each entry that gives no card is told on standard error; the others are still printed.
TEST_F(CardTest, EntriesWithoutACardAreReportedAndTheRestPrinted)
{
    const auto broken = program.Work() / "broken.xml";
    testsupport::WriteText(broken, "<KVZU>");
    const auto result = program.Run({"card", "--text", "99:99:9999999", broken.string(), Room().string()});
    EXPECT_EQ(result.status, 1);
    const auto errors = Lines(result.err);
    ASSERT_EQ(errors.size(), 2u) << result.err;
    EXPECT_EQ(errors[0], "landex: 99:99:9999999: no document found");
    EXPECT_THAT(errors[1], HasSubstr("landex: " + broken.string() + ": Не удалось прочитать документ \"" +
                                     broken.string() + "\"; "));
    EXPECT_THAT(result.out, HasSubstr("40:27:040101:253"));
}

} // namespace
} // namespace clitest
