/*
 * Keeps an ini file in memory as a list of lines, read once by the constructor. Reads search those
 * lines; a write changes or adds one line in them and saves the whole list, so comments, blank
 * lines and unrecognised lines survive in their order. Section and key names are compared trimmed
 * and without regard to ASCII case.
 */
#include "platform/IniFile.h"

#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Text.h"

#include <optional>

namespace platform {

namespace {

std::optional<std::u16string> SectionName(const std::u16string& line)
{
    const auto t = Trim(line);
    // The size check also keeps front() and back() off an empty string. "[ Main ]" gives "Main",
    // and "[]" gives an empty name.
    if (t.size() >= 2 && t.front() == u'[' && t.back() == u']')
        return Trim(std::u16string_view(t).substr(1, t.size() - 2));
    return std::nullopt;
}

// Key of a "key=value" line, or nothing for comments and other lines.
std::optional<std::u16string> KeyName(const std::u16string& line)
{
    const auto t = Trim(line);
    if (t.empty() || t[0] == u';' || t[0] == u'#')
        return std::nullopt;
    const auto eq = t.find(u'=');
    if (eq == std::u16string::npos)
        return std::nullopt;
    return Trim(std::u16string_view(t).substr(0, eq));
}

bool SameName(const std::u16string& a, const std::u16string& b)
{
    return AsciiLower(a) == AsciiLower(b);
}

} // namespace

IniFile::IniFile(std::u16string path) : path_(std::move(path))
{
    Load();
}

void IniFile::Load()
{
    std::string bytes;
    if (!TryReadFile(path_, bytes))
        return; // a file that does not exist yet reads as empty
    // Left in, the byte order mark would become part of the first line, which is often a section
    // header.
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        bytes.erase(0, 3);
    const auto text = FromUtf8(bytes);
    size_t start = 0;
    while (start < text.size()) {
        auto end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        auto line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        lines_.push_back(std::move(line));
        // Steps over the line break. Text that ends in one adds no empty last line, because start
        // then equals the size and the loop stops.
        start = end + 1;
    }
}

std::u16string IniFile::ReadString(const std::u16string& section, const std::u16string& key,
                                   const std::u16string& defaultValue) const
{
    bool inSection = false;
    for (const auto& line : lines_) {
        if (auto name = SectionName(line)) {
            inSection = SameName(*name, section);
        } else if (inSection) {
            // KeyName has already found an "=", so find cannot fail here. Only the first one
            // splits: "k = a=b" gives "a=b".
            if (auto k = KeyName(line); k && SameName(*k, key))
                return Trim(std::u16string_view(line).substr(line.find(u'=') + 1));
        }
    }
    return defaultValue;
}

void IniFile::WriteString(const std::u16string& section, const std::u16string& key, const std::u16string& value)
{
    const auto newLine = key + u"=" + value;
    auto lines = lines_;
    bool inSection = false;
    // Where a new key goes: just after the section's last non-blank line. For "[a]", "x=1", "",
    // "[b]" it ends as 2, so the key lands before the blank line that separates the sections.
    std::optional<size_t> sectionEnd;
    bool written = false;
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        if (auto name = SectionName(lines[i])) {
            if (inSection)
                break;
            inSection = SameName(*name, section);
            if (inSection)
                sectionEnd = i + 1;
        } else if (inSection) {
            if (auto k = KeyName(lines[i]); k && SameName(*k, key)) {
                lines[i] = newLine;
                written = true;
            } else if (!Trim(lines[i]).empty()) {
                sectionEnd = i + 1;
            }
        }
    }
    if (!written) {
        if (sectionEnd) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*sectionEnd), newLine);
        } else {
            lines.push_back(u"[" + section + u"]");
            lines.push_back(newLine);
        }
    }
    // Save writes lines_, so the new list goes in first and lines keeps the old one. If saving
    // raises, swapping back stops later reads from returning a value that was never stored.
    std::swap(lines_, lines);
    try {
        Save();
    } catch (const Exception&) {
        std::swap(lines_, lines);
        throw Exception(u"Unable to write to " + path_);
    }
}

void IniFile::Save() const
{
    std::u16string text;
    for (const auto& line : lines_)
        text += line + u"\n";
    // A write-protected file is left as it is, though its folder would let a new one take its place.
    if (FileRefusesWrites(path_))
        throw Exception(u"Unable to write to " + path_);
    WriteFileAtomic(path_, ToUtf8(text));
}

} // namespace platform
