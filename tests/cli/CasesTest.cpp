// The command line as scripts rely on it: each case's standard output, standard error and status, in
// English and in Russian. Results are the same in both; messages and help follow the locale.
#include "CliFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>

namespace clitest {
namespace {

// One row of the table: a command line and what it must give in both locales. Placeholders are
// filled in by Expand in the arguments, in out and in both error texts, but {fresh} works only as
// a whole argument.
struct CliCase
{
    // Also becomes the test's name, so two rows must still differ once every character that is not
    // a letter or digit has turned into an underscore.
    const char* name;
    // {base}, {work} and {building} stand for the fixture's paths, {fresh} for an empty folder of each run
    std::vector<std::string> arguments;
    // Both locales are held to this one value, since results must not be translated.
    const char* out;        // exact; "*" for any non-empty output
    const char* errEnglish; // the first line of standard error, "" for none
    const char* errRussian;
    int status;
};

// Status 0 means everything asked for was done, 1 that something was not found or not loaded, and
// 2 that the command line or the base folder is unusable. A list that is found only in part still
// prints its hits and ends with 1. Some messages are Russian in both columns, because the program
// gives them so in either locale.
const CliCase Cases[] = {
    {"a lookup that finds", {"find", "40:27:000000:171"}, "*", "", "", 0},
    {"a description", {"info", "{building}"}, "40:27:000000:171,2021-11-29,99/2021/434436431\n", "", "", 0},
    {"a search that finds nothing", {"search", "99*"}, "", "", "", 1},
    {"a lookup that finds nothing", {"find", "99:99"}, "", "landex: Нет в базе: 99:99", "landex: Нет в базе: 99:99", 1},
    {"a lookup of a malformed number",
     {"find", "40:27:40101:253"},
     "",
     "landex: Не является кадастровым номером: 40:27:40101:253",
     "landex: Не является кадастровым номером: 40:27:40101:253",
     1},
    {"a lookup of a text that is no number",
     {"find", "abc, 40:27:040101:999"},
     "",
     "landex: Не является кадастровым номером: abc",
     "landex: Не является кадастровым номером: abc",
     1},
    {"a list with an entry that finds nothing",
     {"find", "40:27:000000:171, 99"},
     "*",
     "landex: Нет в базе: 99",
     "landex: Нет в базе: 99",
     1},
    {"info of a file that is not a document",
     {"info", "{work}/notes.txt"},
     "",
     "landex: {work}/notes.txt: notes.txt не является xml!",
     "landex: {work}/notes.txt: notes.txt не является xml!",
     1},
    {"an archive that is not loaded",
     {"import", "{work}/notes.txt"},
     "Добавлено архивов: 0, не загружено: 1.\n",
     "landex: Архив {work}/notes.txt ОШИБКА! Файл не является ZIP-архивом или повреждён.",
     "landex: Архив {work}/notes.txt ОШИБКА! Файл не является ZIP-архивом или повреждён.",
     1},
    {"an import of a path that does not exist",
     {"import", "{work}/gone.zip"},
     "Добавлено архивов: 0, не загружено: 1.\n",
     "landex: {work}/gone.zip: no such file or folder",
     "landex: {work}/gone.zip: нет такого файла или папки",
     1},
    {"an import of a folder with no archive",
     {"import", "{work}/empty"},
     "Добавлено архивов: 0, не загружено: 0.\n",
     "landex: {work}/empty: no ZIP archive in this folder",
     "landex: {work}/empty: в папке нет архивов ZIP",
     1},
    {"an export that finds nothing",
     {"export", "--to", "{work}", "--mask", "99*"},
     "Выгружено записей: 0, с ошибкой: 0.\n",
     "",
     "",
     1},
    {"an export with numbers not in the base",
     {"export", "--quiet", "--to", "{fresh}", "--number", "40:27:000000:171, 40:27:040101:999, 99"},
     "Выгружено записей: 2, с ошибкой: 0, нет в базе: 2.\n",
     "landex: Нет в базе: 40:27:040101:999, 99",
     "landex: Нет в базе: 40:27:040101:999, 99",
     1},
    {"an export, quietly",
     {"export", "--quiet", "--to", "{work}", "--mask", "40 27 000000*"},
     "Выгружено записей: 1, с ошибкой: 0.\n",
     "",
     "",
     0},
    {"an unknown command",
     {"frobnicate"},
     "",
     "landex: unknown command 'frobnicate'; the commands are: import, find, search, info, export, card, config, "
     "verify, stale, history, diff, register, grep, gis",
     "landex: неизвестная команда «frobnicate»; команды: import, find, search, info, export, card, config, verify, "
     "stale, history, diff, register, grep, gis",
     2},
    {"no command", {}, "", "landex: a command is required", "landex: не указана команда", 2},
    {"a missing argument",
     {"import"},
     "",
     "landex: PATH is required",
     "landex: не указан обязательный параметр ПУТЬ",
     2},
    {"an unknown option",
     {"find", "--bogus"},
     "",
     "landex: unexpected argument: --bogus",
     "landex: лишний аргумент: --bogus",
     2},
    {"a selection missing",
     {"export", "--to", "{work}"},
     "",
     "landex: one of --number,--mask is required",
     "landex: нужно указать один из параметров --number,--mask",
     2},
    {"two selections",
     {"export", "--to", "{work}", "--number", "40", "--mask", "40*"},
     "",
     "landex: only one of --number,--mask may be given",
     "landex: можно указать только один из параметров --number,--mask",
     2},
    {"options that exclude each other",
     {"search", "--json", "--null", "40*"},
     "",
     "landex: --null cannot be given with --json",
     "landex: --null нельзя указывать вместе с --json",
     2},
    {"a base folder that does not exist",
     {"find", "40"},
     "",
     "landex: {base}/gone: the base folder does not exist",
     "landex: {base}/gone: папка базы не существует",
     2},
};

// Each row gets its own program folder and base, but its two runs share them. A command in the
// table must therefore give the same output when it is repeated on the same base.
class CliCases : public FiledBaseTest, public testing::WithParamInterface<CliCase>
{
protected:
    // The base class goes first: it files the sample documents, and Building() reads the first
    // element of that list.
    void SetUp() override
    {
        FiledBaseTest::SetUp();
        testsupport::WriteText(program.Work() / "notes.txt", "not a document");
        fs::create_directories(program.Work() / "empty");
        // The row is recognised by its name, so renaming it in the table alone would leave the
        // ordinary base in place. This Landex.ini points Directory at a folder that is not created
        // here.
        if (std::string(GetParam().name) == "a base folder that does not exist")
            testsupport::WriteText(program.Folder() / "Landex.ini",
                                   "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" +
                                       (program.Base() / "gone").string() + "\n");
    }

    // Works on its own copy of the text and replaces every occurrence of each key. {fresh} is not
    // among them, because its value depends on the locale and only RunIn knows it.
    std::string Expand(std::string text) const
    {
        const std::map<std::string, std::string> values = {{"{base}", program.Base().string()},
                                                           {"{work}", program.Work().string()},
                                                           {"{building}", Building().string()}};
        // The search resumes after the inserted value, so a path that happened to contain the key
        // could not loop for ever. With {work} at 0 and a value of 6 characters, the next search
        // starts at 6.
        for (const auto& [key, value] : values)
            for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
                text.replace(at, key.size(), value);
        return text;
    }

    // The locale is passed through LC_ALL in this process's own environment, and is put back to
    // C.UTF-8 before returning so that later runs start in English.
    RunResult RunIn(const char* locale) const
    {
        ::setenv("LC_ALL", locale, 1);
        // One folder per locale, such as fresh-C.UTF-8, so that the second export does not meet
        // the files of the first.
        const auto fresh = program.Work() / (std::string("fresh-") + locale);
        fs::create_directories(fresh);
        std::vector<std::string> arguments;
        for (const auto& argument : GetParam().arguments)
            arguments.push_back(argument == "{fresh}" ? fresh.string() : Expand(argument));
        auto result = program.Run(arguments);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        return result;
    }

    // Used for both runs; only the expected error line differs between them.
    void Check(const RunResult& result, const char* err) const
    {
        const auto& c = GetParam();
        EXPECT_EQ(result.status, c.status);
        // The conversion to std::string matters: comparing two const char pointers would compare
        // addresses, not text.
        if (std::string(c.out) == "*")
            EXPECT_FALSE(result.out.empty());
        else
            EXPECT_EQ(result.out, Expand(c.out));
        // Only the first line is compared, so a message may be followed by more lines. No output
        // at all counts as an empty first line, and front() must not be called on an empty list.
        const auto lines = Lines(result.err);
        EXPECT_EQ(lines.empty() ? std::string() : lines.front(), Expand(err)) << result.err;
    }
};

// Runs the row twice, English first. An export to {work} thus writes into the same folder again
// and must still report the same count.
TEST_P(CliCases, GiveTheirOutputMessagesAndStatus)
{
    const auto english = RunIn("C.UTF-8");
    {
        SCOPED_TRACE("English");
        Check(english, GetParam().errEnglish);
    }
    // A Russian locale that the system has not generated still gives Russian messages.
    const auto russian = RunIn("ru_RU.UTF-8");
    {
        SCOPED_TRACE("Russian");
        Check(russian, GetParam().errRussian);
    }
    // For rows whose out is "*" this is the only check of the content, as Check asks there just
    // for some output.
    EXPECT_EQ(russian.out, english.out) << "results do not depend on the locale";
}

// GoogleTest takes only letters, digits and underscores in these names and refuses duplicates. "an
// export, quietly" becomes "an_export__quietly", the comma and the blank giving one underscore
// each.
INSTANTIATE_TEST_SUITE_P(Table, CliCases, testing::ValuesIn(Cases), [](const auto& test) {
    std::string name;
    // The cast to unsigned char is needed because isalnum is undefined for negative values, which
    // a plain char may hold.
    for (const char c : std::string(test.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// Needs no filed documents, only the program itself. A second English locale shows that the choice
// goes by language and not by one exact locale name.
TEST(CliHelp, SpeaksTheLanguageOfTheLocale)
{
    LandexProgram program;
    const std::pair<const char*, const char*> languages[] = {
        {"C.UTF-8", "Usage: landex import [OPTIONS] PATH..."},
        {"en_GB.UTF-8", "Usage: landex import [OPTIONS] PATH..."},
        {"ru_RU.UTF-8", "Использование: landex import [ПАРАМЕТРЫ] ПУТЬ..."},
    };
    for (const auto& [locale, usage] : languages) {
        SCOPED_TRACE(locale);
        ::setenv("LC_ALL", locale, 1);
        // The result is kept so that LC_ALL can be restored before anything is checked.
        const auto result = program.Run({"import", "--help"});
        ::setenv("LC_ALL", "C.UTF-8", 1);
        EXPECT_EQ(result.status, 0);
        EXPECT_NE(result.out.find(usage), std::string::npos) << result.out;
    }
}

// The Russian help names the arguments and the option groups in Russian too.
TEST(CliHelp, InRussianHasNoEnglishHeadingsOrArgumentNames)
{
    LandexProgram program;
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    // The Russian locale stays set for the whole loop. The checks inside are EXPECT, which carry
    // on after a failure; an ASSERT would return early and leave LC_ALL Russian for later tests. A
    // new command has to be added to this list to be covered.
    for (const char* command : {"import", "find", "search", "info", "export", "card", "config", "verify", "stale"}) {
        SCOPED_TRACE(command);
        const auto result = program.Run({command, "--help"});
        EXPECT_EQ(result.status, 0);
        // These are case-sensitive searches through the whole help text, so an option spelt in
        // small letters does not count as the word DIR or PATH.
        for (const char* english :
             {"Option Group", "Exactly", "following", "PATH", "NUMBER", "MASK", "TARGET", "DIR", "Options"})
            EXPECT_EQ(result.out.find(english), std::string::npos) << english << " in\n" << result.out;
    }
    ::setenv("LC_ALL", "C.UTF-8", 1);
    // Run only after LC_ALL is back to C.UTF-8. It shows that the option group does have a heading
    // in English, which the Russian help must not simply drop into its own text.
    const auto english = program.Run({"export", "--help"});
    EXPECT_NE(english.out.find("Selection:"), std::string::npos) << english.out;
}

} // namespace
} // namespace clitest
