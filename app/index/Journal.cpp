/*
 * Appends stored paths to an importer's own log and reads logs back piecewise. A reader takes
 * names and sizes from JournalFiles, passes each with its remembered offset to ReadJournalTail,
 * and keeps the returned end as the next offset. Only lines closed by a line break are handed out,
 * so a line still being written waits for a later look.
 */
#include "app/index/Journal.h"

#include "platform/Exception.h"
#include "platform/NewFile.h"
#include "platform/Text.h"

#include <filesystem>
#include <fstream>

namespace landex::app::index {

namespace fs = std::filesystem;

namespace {

fs::path Native(const std::u16string& path)
{
    return fs::path(platform::ToUtf8(path));
}

[[noreturn]] void Raise(const fs::path& path, const std::string& cause)
{
    throw platform::Exception(path.string() + ": " + cause);
}

// A missing or empty file counts as ended, so a new journal does not begin with a blank line.
bool EndsWithLineBreak(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0)
        return true;
    in.seekg(-1, std::ios::end);
    return in.get() == '\n';
}

} // namespace

std::u16string JournalFolder(const std::u16string& base)
{
    std::u16string folder = base;
    if (!folder.ends_with(u'/'))
        folder += u'/';
    return folder + platform::FromUtf8(platform::JournalFolderName);
}

void AppendToJournal(const std::u16string& base, const std::u16string& importer,
                     const std::vector<std::string>& relativePaths)
{
    std::string text;
    // One path is one line, so a path with a line break inside would be read back as two.
    for (const auto& path : relativePaths)
        if (!path.empty() && path.find('\n') == std::string::npos && path.find('\r') == std::string::npos)
            text += path + '\n';
    if (text.empty())
        return;
    const fs::path folder = Native(JournalFolder(base));
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        Raise(folder, error.message());
    const fs::path file = folder / (platform::ToUtf8(importer) + ".log");
    // A line a crash cut short is ended first, so it never runs into the next one.
    if (!EndsWithLineBreak(file))
        text.insert(text.begin(), '\n');
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out)
        Raise(file, "cannot append to the journal");
}

std::vector<JournalFile> JournalFiles(const std::u16string& base)
{
    std::vector<JournalFile> files;
    std::error_code error;
    // When the folder cannot be opened, error is set and the loop does not run, which gives an
    // empty list.
    for (fs::directory_iterator it(Native(JournalFolder(base)), error), end; !error && it != end; it.increment(error)) {
        const auto name = it->path().filename().string();
        if (!name.ends_with(".log") || !it->is_regular_file(error))
            continue;
        if (const auto size = it->file_size(error); !error)
            files.push_back({name, size});
        error.clear();
    }
    return files;
}

JournalTail ReadJournalTail(const std::u16string& base, const JournalFile& file, uint64_t offset)
{
    if (offset > file.size)
        offset = 0;
    JournalTail tail{{}, offset};
    if (offset == file.size)
        return tail;
    const fs::path path = Native(JournalFolder(base)) / file.name;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        Raise(path, "cannot read the journal");
    in.seekg(static_cast<std::streamoff>(offset));
    // Reads no further than the size seen at listing time; lines appended since then come with the
    // next look.
    std::string bytes(file.size - offset, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The read may come up short, and the unfilled zero bytes must not pass for text.
    bytes.resize(static_cast<size_t>(in.gcount()));
    std::size_t start = 0;
    // Blank lines, such as one left by a line break put in before an append, are skipped but still
    // move start on.
    for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        if (end > start)
            tail.lines.push_back(bytes.substr(start, end - start));
    // From offset 10, the bytes "a\nbc\nde" give the lines a and bc and the end 15, so "de" is
    // read again once its line is whole.
    tail.end = offset + start;
    return tail;
}

} // namespace landex::app::index
