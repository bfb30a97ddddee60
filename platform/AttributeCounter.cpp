/*
 * Scans XML piece by piece, without building anything, and reports false once a start tag has more
 * attributes than limit_. The position is a state in where_, kept between calls with the counts
 * and the open quote, so the input may be split at any byte. Each state looks at one byte or
 * searches for one closing byte, and so needs no look-ahead past the end of a piece.
 */
#include "platform/AttributeCounter.h"

#include <cstring>

namespace platform {

// Each attribute of a start tag has one '=' outside its quoted value; so has a namespace declaration, which
// costs the parser the same.
bool AttributeCounter::Scan(const char* data, size_t size)
{
    const char* p = data;
    const char* const end = data + size;
    while (p < end && !exceeded_) {
        switch (where_) {
        case Where::Text: {
            const void* open = std::memchr(p, '<', static_cast<size_t>(end - p));
            if (open == nullptr)
                return true;
            p = static_cast<const char*>(open) + 1;
            where_ = Where::Open;
            break;
        }
        case Where::Open:
            where_ = *p == '!'   ? Where::Bang
                     : *p == '?' ? Where::Instruction
                     : *p == '/' ? Where::EndTag
                                 : Where::StartTag;
            attributes_ = 0;
            closers_ = 0;
            // A start tag's first byte is left for the StartTag state to examine; the other three
            // kinds are recognised by this byte, so it is consumed.
            if (where_ != Where::StartTag)
                ++p;
            break;
        case Where::StartTag:
            for (; p < end; ++p) {
                const char c = *p;
                if (c == '=') {
                    // Reaching the limit is allowed: with a limit of 2, the third '=' in <a b="1"
                    // c="2" d="3"> makes 3 > 2 and ends the scan.
                    exceeded_ = ++attributes_ > limit_;
                } else if (c == '"' || c == '\'') {
                    quote_ = c;
                    where_ = Where::Value;
                    ++p;
                    break;
                } else if (c == '>') {
                    where_ = Where::Text;
                    ++p;
                    break;
                }
            }
            break;
        case Where::Value: {
            const void* close = std::memchr(p, quote_, static_cast<size_t>(end - p));
            if (close == nullptr)
                return true;
            p = static_cast<const char*>(close) + 1;
            // Back in the same tag, so attributes_ is not reset. Skipping the value keeps the '>'
            // and '=' of b="x>y=z" from counting.
            where_ = Where::StartTag;
            break;
        }
        case Where::EndTag: {
            const void* close = std::memchr(p, '>', static_cast<size_t>(end - p));
            if (close == nullptr)
                return true;
            p = static_cast<const char*>(close) + 1;
            where_ = Where::Text;
            break;
        }
        case Where::Bang:
            // "<!--" a comment, "<![CDATA[" a section, anything else a declaration.
            where_ = *p == '-' ? Where::BangDash : *p == '[' ? Where::CData : Where::Declaration;
            brackets_ = 0;
            quote_ = 0;
            if (where_ != Where::Declaration)
                ++p;
            break;
        // The second dash has a state of its own because it may arrive with the next call.
        case Where::BangDash:
            where_ = *p == '-' ? Where::Comment : Where::Declaration;
            if (where_ == Where::Comment)
                ++p;
            break;
        case Where::Comment:
        case Where::CData:
        case Where::Instruction: {
            // closers_ is the length of the current run of closing characters, and any other byte
            // resets it. "--->" ends a comment, as 3 >= 2, while "-- >" does not. The dashes that
            // open a comment are not counted, so "<!-->" leaves it open.
            const char closer = where_ == Where::Comment ? '-' : where_ == Where::CData ? ']' : '?';
            const int needed = where_ == Where::Instruction ? 1 : 2;
            const char c = *p++;
            if (c == '>' && closers_ >= needed)
                where_ = Where::Text;
            else
                closers_ = c == closer ? closers_ + 1 : 0;
            break;
        }
        // A '>' inside square brackets or quotes does not end a declaration: in <!DOCTYPE a
        // [<!ELEMENT b ANY>]> the first one is met with brackets_ at 1, and the last one, at 0,
        // returns to the text.
        case Where::Declaration: {
            const char c = *p++;
            if (quote_ != 0)
                quote_ = c == quote_ ? 0 : quote_;
            else if (c == '"' || c == '\'')
                quote_ = c;
            else if (c == '[')
                ++brackets_;
            else if (c == ']')
                --brackets_;
            else if (c == '>' && brackets_ <= 0)
                where_ = Where::Text;
            break;
        }
        }
    }
    return !exceeded_;
}

} // namespace platform
