/*
 * Turns the coordinate system table into a map and looks definitions up by name. Load reads the
 * whole file and hands its bytes to Parse, which builds the map; Find then searches it. Parse and
 * Find both build their keys with ComparedName, so a change to its folding alters which spellings
 * match and which lines clash.
 */
#include "app/gis/CrsTable.h"

#include "app/gis/GisTexts.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace landex::app::gis {

namespace {

char16_t Lower(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c - u'A' + u'a');
    if (c >= u'А' && c <= u'Я')
        return static_cast<char16_t>(c - u'А' + u'а');
    // Ё is handled apart because its code lies outside the А–Я range, so the offset arithmetic
    // misses it.
    if (c == u'Ё')
        return u'ё';
    return c;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u00a0' || c == u'\r' || c == u'\n';
}

std::string Trimmed(std::string_view text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\r'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r'))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::u16string Number(size_t value)
{
    return platform::NumberText(static_cast<long long>(value));
}

} // namespace

std::string ComparedName(std::string_view name)
{
    std::u16string folded;
    for (const char16_t c : platform::FromUtf8(name))
        if (!IsBlank(c))
            folded += Lower(c);
    // Blanks are gone and case is folded by now, so one spelling finds each occurrence: «МСК-50
    // зона 2» becomes «мск-50зона2», then «мск-502».
    for (size_t at = folded.find(u"зона"); at != std::u16string::npos; at = folded.find(u"зона"))
        folded.erase(at, 4);
    return platform::ToUtf8(folded);
}

CrsTable CrsTable::Parse(std::string_view text, const std::u16string& source)
{
    CrsTable table;
    table.FSource = source;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    CrsEntry* last = nullptr;
    size_t number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        // The raw line is tested, since trimming has removed the leading blank. Before the first
        // entry there is nothing to continue, and an indented line is read as an entry.
        if ((line.front() == ' ' || line.front() == '\t') && last) {
            last->definition += " " + trimmed;
            continue;
        }
        // Only the first = divides the line, so those inside +proj=tmerc stay in the definition.
        const size_t equals = trimmed.find('=');
        const std::string name = Trimmed(std::string_view(trimmed).substr(0, equals));
        if (equals == std::string::npos || name.empty())
            throw platform::Exception(platform::FormatText(CrsLineText, {source, Number(number)}));
        const auto [place, added] =
            table.FEntries.try_emplace(ComparedName(name), CrsEntry{name, Trimmed(trimmed.substr(equals + 1)), number});
        if (!added)
            throw platform::Exception(
                platform::FormatText(CrsTwiceText, {source, Number(number), platform::FromUtf8(name)}));
        // Map nodes do not move on insertion, so this pointer stays valid while later entries are
        // added.
        last = &place->second;
    }
    return table;
}

CrsTable CrsTable::Load(const std::u16string& path)
{
    std::error_code ec;
    std::ifstream file(platform::ToUtf8(path), std::ios::binary);
    // The error_code overload reports a failed check as false instead of throwing its own
    // exception.
    if (!std::filesystem::is_regular_file(platform::ToUtf8(path), ec) || !file.is_open())
        throw platform::Exception(platform::FormatText(CrsUnreadableText, {path}));
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

const CrsEntry* CrsTable::Find(std::string_view name) const
{
    const auto found = FEntries.find(ComparedName(name));
    return found == FEntries.end() ? nullptr : &found->second;
}

} // namespace landex::app::gis
