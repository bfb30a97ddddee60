/*
 * Splits a search between two lookups. For the fields any and number, words that read as cadastral
 * numbers go to NumberWords, and MatchExpression skips exactly those; the remaining words become a
 * full-text expression. Both test a word with CadastralNumberWord, so none lands in both results.
 */
#include "app/index/IndexQuery.h"

#include "platform/Text.h"

#include <cstring>
#include <utility>

namespace landex::app::index {

namespace {

bool LooksUpNumbers(Field field)
{
    return field == Field::Any || field == Field::Number;
}

// An empty text means no column filter, which is how Any searches every column.
const char* Columns(Field field)
{
    switch (field) {
    case Field::Address:
        return "{address}";
    case Field::Holder:
        return "{holder person}";
    case Field::Use:
        return "{use}";
    case Field::Category:
        return "{category}";
    case Field::Number:
        return "{number}";
    case Field::Any:
        break;
    }
    return "";
}

// A word the tokenizer finds nothing in (only punctuation) would make an empty phrase.
bool HasWordCharacter(const std::string& word)
{
    // Bytes from 0x80 up belong to non-ASCII characters and count as word characters; setting bit
    // 0x20 folds ASCII capitals to small letters.
    for (const unsigned char c : word)
        if (c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
            return true;
    return false;
}

// As the index holds it: ё as е.
std::string FoldedYo(std::string word)
{
    for (const auto& [from, to] : {std::pair{"ё", "е"}, std::pair{"Ё", "Е"}})
        for (auto at = word.find(from); at != std::string::npos; at = word.find(from, at))
            word.replace(at, std::strlen(from), to);
    return word;
}

// A quote inside the word is doubled, the way FTS5 escapes it: a"b becomes "a""b".
std::string Quoted(const std::string& word)
{
    std::string quoted = "\"";
    for (const char c : word) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace

// A separator must follow a digit and at least two groups are needed: "77:01;5:" gives "77:01:5",
// while "77" and "77::1" give nullopt.
std::optional<std::string> CadastralNumberWord(const std::u16string& word)
{
    std::string number;
    bool digitLast = false;
    int parts = 0;
    for (const char16_t c : word) {
        if (c >= u'0' && c <= u'9') {
            if (!digitLast)
                ++parts;
            number += static_cast<char>(c);
            digitLast = true;
        } else if ((c == u':' || c == u';') && digitLast) {
            number += ':';
            digitLast = false;
        } else {
            return std::nullopt;
        }
    }
    if (parts < 2)
        return std::nullopt;
    if (number.ends_with(':'))
        number.pop_back();
    return number;
}

std::string MatchExpression(Field field, const std::vector<std::u16string>& words)
{
    std::string expression;
    for (const auto& word : words) {
        if (LooksUpNumbers(field) && CadastralNumberWord(word))
            continue;
        const std::string text = FoldedYo(platform::ToUtf8(word));
        if (!HasWordCharacter(text))
            continue;
        if (!expression.empty())
            expression += " AND ";
        const std::string columns = Columns(field);
        // For Address, the words lenina and 5 give {address} : "lenina" * AND {address} : "5" *.
        // The star stays outside the quotes, as inside them it would not mark a prefix.
        expression += (columns.empty() ? "" : columns + " : ") + Quoted(text) + " *";
    }
    return expression;
}

std::vector<std::string> NumberWords(Field field, const std::vector<std::u16string>& words)
{
    std::vector<std::string> numbers;
    if (LooksUpNumbers(field))
        for (const auto& word : words)
            if (auto number = CadastralNumberWord(word))
                numbers.push_back(*number);
    return numbers;
}

} // namespace landex::app::index
