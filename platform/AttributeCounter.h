#pragma once
// Counts the attributes of each start tag in XML bytes as they pass, before the parser sees them: libxml2's
// check for repeated attributes costs the square of their number, so a bound must hold ahead of it.

#include <cstddef>

namespace platform {

class AttributeCounter
{
public:
    explicit AttributeCounter(size_t limit) : limit_(limit) {}

    // Takes the next piece of the document; false once a start tag has more attributes than the limit.
    bool Scan(const char* data, size_t size);

private:
    enum class Where
    {
        Text,
        Open,
        StartTag,
        Value,
        EndTag,
        Bang,
        BangDash,
        Comment,
        CData,
        Instruction,
        Declaration
    };

    size_t limit_;
    Where where_ = Where::Text;
    size_t attributes_ = 0;
    char quote_ = 0;
    int closers_ = 0; // "-" of "-->", "]" of "]]>", "?" of "?>" seen so far
    int brackets_ = 0;
    bool exceeded_ = false;
};

} // namespace platform
