#pragma once
// A progress bar on standard error, drawn only when standard error is a terminal.

#include <cstddef>
#include <string_view>

namespace cli {

class Progress
{
public:
    explicit Progress(std::size_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Shows that item done + 1 of the total, named label, is being worked on.
    void Show(std::size_t done, std::u16string_view label);
    // Removes the bar, so that a result line can be written in its place.
    void Clear();

private:
    std::size_t total_;
    bool enabled_;
    bool shown_ = false;
};

} // namespace cli
