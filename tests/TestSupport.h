#pragma once
// Small helpers shared by the GoogleTest programs: a scratch folder and file makers.

#include "platform/Exception.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace testsupport {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchDir
{
public:
    ScratchDir()
    {
        // Taken once: tests point TMPDIR at their own scratch folders.
        static const fs::path base = fs::temp_directory_path() / "landex-tests";
        fs::create_directories(base);
        std::string pattern = (base / "XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& relative) const { return path_ / fs::u8path(relative); }
    std::u16string u16() const { return path_.u16string(); }

private:
    fs::path path_;
};

inline void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::u16string U16(const fs::path& path)
{
    return path.u16string();
}

// The message (UTF-8) of the platform exception the action raises, or "(nothing raised)".
inline std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const platform::Exception& e) {
        return e.what();
    }
    return "(nothing raised)";
}

} // namespace testsupport
