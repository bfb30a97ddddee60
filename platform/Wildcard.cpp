#include "platform/Wildcard.h"

#include "platform/Exception.h"
#include "platform/Text.h"

namespace platform {

namespace {

bool Equal(char16_t a, char16_t b)
{
    return AsciiLower(a) == AsciiLower(b);
}

// Matches c against the set that starts after '[' at pattern[i]; advances i past ']'.
bool MatchSet(std::u16string_view pattern, size_t& i, char16_t c)
{
    bool negate = false;
    if (i < pattern.size() && pattern[i] == u'!') {
        negate = true;
        ++i;
    }
    bool hit = false;
    bool first = true;
    while (pattern[i] != u']' || first) {
        const char16_t lo = pattern[i];
        if (i + 2 < pattern.size() && pattern[i + 1] == u'-' && pattern[i + 2] != u']') {
            const char16_t hi = pattern[i + 2];
            const char16_t lc = AsciiLower(c);
            if ((c >= lo && c <= hi) || (lc >= AsciiLower(lo) && lc <= AsciiLower(hi)))
                hit = true;
            i += 3;
        } else {
            if (Equal(lo, c))
                hit = true;
            ++i;
        }
        first = false;
    }
    ++i;
    return hit != negate;
}

// One pattern element against one character; advances pi past the element.
bool MatchOne(std::u16string_view p, size_t& pi, char16_t c)
{
    const char16_t pc = p[pi++];
    if (pc == u'?')
        return true;
    if (pc == u'[')
        return MatchSet(p, pi, c);
    return Equal(pc, c);
}

// Greedy matching that backtracks only to the last star: linear in practice, never exponential.
bool MatchAll(std::u16string_view p, std::u16string_view s)
{
    size_t pi = 0;
    size_t si = 0;
    size_t starP = std::u16string_view::npos;
    size_t starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == u'*') {
            while (pi < p.size() && (p[pi] == u'*' || p[pi] == u'?'))
                ++pi; // stars collapse, and question marks right after a star add nothing
            starP = pi;
            starS = si;
            continue;
        }
        size_t next = pi;
        if (pi < p.size() && MatchOne(p, next, s[si])) {
            pi = next;
            ++si;
        } else if (starP != std::u16string_view::npos) {
            pi = starP;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}

void Check(std::u16string_view pattern)
{
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        if (c == u'/' || c == 0)
            throw Exception(u"Invalid character in file name pattern \"" + std::u16string(pattern) + u"\"");
        if (c == u'[') {
            size_t j = i + 1;
            if (j < pattern.size() && pattern[j] == u'!')
                ++j;
            if (j < pattern.size())
                ++j; // a ']' right after the opening bracket belongs to the set
            while (j < pattern.size() && pattern[j] != u']')
                ++j;
            if (j >= pattern.size())
                throw Exception(u"Unclosed bracket set in file name pattern \"" + std::u16string(pattern) + u"\"");
            i = j;
        }
    }
}

} // namespace

Wildcard::Wildcard(std::u16string_view pattern) : pattern_(pattern), everything_(pattern == u"*.*")
{
    Check(pattern_);
}

bool Wildcard::Matches(std::u16string_view name) const
{
    return everything_ || MatchAll(pattern_, name);
}

} // namespace platform
