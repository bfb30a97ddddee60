#pragma once
// The one wildcard matcher of the system: '*' any run, '?' any one character (none directly after a
// star), "[set]" one character of the set ("[!set]" any other), Latin letters without regard to case.

#include <string>
#include <string_view>

namespace platform {

class Wildcard
{
public:
    // Raises for an unclosed bracket set or a character that cannot stand in a file name.
    explicit Wildcard(std::u16string_view pattern);

    bool Matches(std::u16string_view name) const;
    // "*.*" takes every name, as the listing services treat it.
    bool MatchesEverything() const noexcept { return everything_; }

private:
    std::u16string pattern_;
    bool everything_ = false;
};

} // namespace platform
