// landex register: the register of filed documents by number, mask or the whole base, its format from the
// file's name or the flags, and its usage errors.
#include "CliFixture.h"

#include <gtest/gtest.h>

namespace clitest {
namespace {

class RegisterCommand : public FiledBaseTest
{
protected:
    // The lines of a CSV register without its byte-order mark (no field of these samples spans lines).
    std::vector<std::string> CsvLines(const fs::path& file) const
    {
        const std::string text = testsupport::ReadText(file);
        EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF"));
        std::vector<std::string> lines;
        size_t at = 3;
        for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        return lines;
    }
};

TEST_F(RegisterCommand, WritesARowPerObjectOfTheDocumentsNamed)
{
    const fs::path file = program.Work() / "register.csv";
    const auto result = program.Run({"register", "--to", file.string(), "--mask", "40 27*", "77:01:0004044:3224"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "Реестр записан: " + file.string() + ", документов: 3, строк: 3.\n");
    const auto lines = CsvLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("Кадастровый номер;Вид объекта;Статус;Адрес;"));
    // Every stored document of these samples is unsigned.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(";подписи нет;" + program.Base().string()), std::string::npos) << lines[i];
    // The targets first, then what the masks find.
    EXPECT_TRUE(lines[1].starts_with("77:01:0004044:3224;Земельный участок;Учтённый;")) << lines[1];
}

TEST_F(RegisterCommand, AllGivesAnXlsxByItsName)
{
    const fs::path file = program.Work() / "register.xlsx";
    const auto result = program.Run({"register", "--to", file.string(), "--all", "--per", "right", "--no-persons"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(testsupport::ReadText(file).substr(0, 2), "PK");
    // The plan lists ten parcels and its block.
    EXPECT_NE(result.out.find("документов: 5, строк: 15."), std::string::npos) << result.out;
    // --csv wins over the name.
    ASSERT_EQ(program.Run({"register", "--to", file.string(), "--csv", "--all"}).status, 0);
    EXPECT_TRUE(testsupport::ReadText(file).starts_with("\xEF\xBB\xBF"));
}

TEST_F(RegisterCommand, ANumberWithoutDocumentsIsNamedAndFails)
{
    const fs::path file = program.Work() / "register.csv";
    const auto result = program.Run({"register", "--to", file.string(), "99:99:9999999:9", "77:01:0004044:3224"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("99:99:9999999:9"), std::string::npos) << result.err;
    EXPECT_EQ(CsvLines(file).size(), 2u);
}

TEST_F(RegisterCommand, UsageErrors)
{
    const std::string csv = (program.Work() / "r.csv").string();
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"register", "--all"},
             {"register", "--to", csv},
             {"register", "--to", (program.Work() / "r.ods").string(), "--all"},
             {"register", "--to", csv, "--csv", "--xlsx", "--all"},
             {"register", "--to", csv, "--per", "holder", "--all"},
             {"register", "--to", csv, "--all", "77:01:0004044:3224"},
         }) {
        const auto result = program.Run(arguments);
        EXPECT_EQ(result.status, 2) << arguments.back() << result.err;
    }
    EXPECT_FALSE(fs::exists(csv));
}

} // namespace
} // namespace clitest
