#pragma once
// Small helpers shared by the GoogleTest programs: a scratch folder and file makers.

#include "platform/Exception.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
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
        // A name nobody made before, without mkdtemp (which not every system has).
        thread_local std::mt19937_64 random{std::random_device{}()};
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto candidate = base / std::to_string(random());
            if (fs::create_directory(candidate)) {
                fs::permissions(candidate, fs::perms::owner_all);
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error("no fresh scratch folder");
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

// setenv(name, value) wherever the test runs.
inline void SetEnvironment(const char* name, const std::string& value)
{
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

// A link to the file at path (a copy where links need rights the test may lack: Windows).
inline void LinkOrCopy(const fs::path& target, const fs::path& path)
{
#ifdef _WIN32
    fs::copy_file(target, path);
#else
    fs::create_symlink(target, path);
#endif
}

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
