#pragma once
// A small ini reader/writer: an absent key reads empty; a write updates the key in place and keeps
// every other line; a write that cannot be stored raises "Unable to write to <path>".

#include <string>
#include <vector>

namespace platform {

class IniFile
{
public:
    explicit IniFile(std::u16string path);

    const std::u16string& Path() const noexcept { return path_; }
    std::u16string ReadString(const std::u16string& section, const std::u16string& key,
                              const std::u16string& defaultValue = {}) const;
    void WriteString(const std::u16string& section, const std::u16string& key, const std::u16string& value);

private:
    void Load();
    void Save() const;

    std::u16string path_;
    std::vector<std::u16string> lines_;
};

} // namespace platform
