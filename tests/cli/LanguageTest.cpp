// The results' own texts (import lines and summary, reasons, verdicts, what found nothing, labels) follow the
// locale as the messages do: English under an English one, Russian under a Russian one and, as scripts have
// always read them, under C.
#include "LandexProgram.h"
#include "Samples.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace clitest {
namespace {

// The message locale's variables of one run; an empty one is unset.
struct LocaleCase
{
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
    bool english;
};

const LocaleCase Locales[] = {
    {"en_GB.UTF-8", "", "", "", true},
    {"en_US.UTF-8", "", "", "", true},
    {"", "en_US.UTF-8", "ru_RU.UTF-8", "", true},
    {"", "", "ru_RU.UTF-8", "en", true},
    {"ru_RU.UTF-8", "", "", "", false},
    {"C", "", "", "", false},
    {"C.UTF-8", "", "", "en", false},
    {"POSIX", "", "", "", false},
};

void SetOrUnset(const char* name, const char* value)
{
    if (*value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

class LocaleOfResults : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteSampleArchive(SampleByFile("kvzu_v07_gbezyuk-doc14347518.xml"), archive);
        testsupport::WriteText(broken, "not an archive");
        // Every run then finds the document stored already and says it replaced it.
        ASSERT_EQ(program.Run({"import", archive.string()}).status, 0);
    }

    void TearDown() override
    {
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::unsetenv("LANGUAGE");
    }

    // The standard output of the runs but config's (its temporary folder differs from run to run), and
    // everything they showed.
    std::pair<std::string, std::string> RunAll(const LocaleCase& locale) const
    {
        SetOrUnset("LC_ALL", locale.lcAll);
        SetOrUnset("LC_MESSAGES", locale.lcMessages);
        SetOrUnset("LANG", locale.lang);
        SetOrUnset("LANGUAGE", locale.language);
        std::string results;
        std::string shown;
        for (const auto& arguments :
             std::vector<std::vector<std::string>>{{"import", archive.string(), broken.string()},
                                                   {"verify", "--all"},
                                                   {"find", "47:20:0835002:286, 99:99, abc"},
                                                   {"config"}}) {
            const auto result = program.Run(arguments);
            if (arguments.front() != "config")
                results += result.out;
            shown += result.out + result.err;
        }
        return {results, shown};
    }

    LandexProgram program;
    const fs::path archive = program.Work() / "zu.zip";
    const fs::path broken = program.Work() / "broken.zip";
};

TEST_F(LocaleOfResults, AreEnglishUnderAnEnglishLocaleAndRussianUnderAnyOther)
{
    const std::vector<std::string> english = {
        "Archive " + archive.string() + " added. 47:20:0835002:286 dated 22.11.2016, the earlier copy replaced.",
        "Archive " + broken.string() + " FAILED! The file is not a ZIP archive or is damaged.",
        "Archives added: 1, not loaded: 1.",
        ": no signature",
        "Documents checked: 1, signature valid: 0 (certificate verified: 0), invalid: 0, unsigned: 1, not read: 0.",
        "Not a cadastral number: abc",
        "Not in the base: 99:99",
        "Program folder:   ",
        "Temporary folder: "};
    const std::vector<std::string> russian = {
        "Архив " + archive.string() + " добавлен. 47:20:0835002:286 от 22.11.2016, заменена прежняя копия.",
        "Архив " + broken.string() + " ОШИБКА! Файл не является ZIP-архивом или повреждён.",
        "Добавлено архивов: 1, не загружено: 1.",
        ": подписи нет",
        "Проверено документов: 1, подпись верна: 0 (сертификат подтверждён: 0), не верна: 0, без подписи: 1, не "
        "прочитана: 0.",
        "Не является кадастровым номером: abc",
        "Нет в базе: 99:99",
        "Папка программы: ",
        "Временная папка: "};
    std::optional<std::string> russianShown;
    for (const auto& locale : Locales) {
        SCOPED_TRACE(std::string("LC_ALL=") + locale.lcAll + " LC_MESSAGES=" + locale.lcMessages +
                     " LANG=" + locale.lang + " LANGUAGE=" + locale.language);
        const auto [results, shown] = RunAll(locale);
        for (const auto& text : locale.english ? english : russian)
            EXPECT_NE(shown.find(text), std::string::npos) << text << " in\n" << shown;
        if (locale.english) {
            // Cyrillic letters are two bytes starting 0xD0 or 0xD1 in UTF-8; none of these documents'
            // contents reach these outputs.
            EXPECT_EQ(shown.find_first_of("\xd0\xd1"), std::string::npos) << shown;
            continue;
        }
        // Every Russian run gives the same output; messages on standard error are English under C, as always.
        if (!russianShown)
            russianShown = results;
        EXPECT_EQ(results, *russianShown);
    }
}

} // namespace
} // namespace clitest
