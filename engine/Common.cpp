/*
 * Derives where a document is stored and what its file is called from the number and date of its
 * entry. CadNumToFolder cleans the text, matches it with PCRE2 through TMatch and builds
 * cumulative folder levels from the named groups. The file name takes the entry's name with its
 * colons replaced, followed by the reordered date. An unparsable number yields an empty folder,
 * while an invalid date raises an exception.
 */
#include "engine/Common.h"

#include "platform/Exception.h"
#include "platform/Paths.h"

#include <pcre2.h>

#include <memory>

namespace {

const char16_t InvalidDateFormat[] = u"'%s' is not a valid date";

struct TCodeFree
{
    void operator()(pcre2_code* code) const noexcept { pcre2_code_free(code); }
};

struct TMatchDataFree
{
    void operator()(pcre2_match_data* data) const noexcept { pcre2_match_data_free(data); }
};

using TCodePtr = std::unique_ptr<pcre2_code, TCodeFree>;
using TMatchDataPtr = std::unique_ptr<pcre2_match_data, TMatchDataFree>;

// UTF mode without Unicode properties: Cyrillic letters match literally and \d stays ASCII.
TCodePtr Compile(std::u16string_view pattern)
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    // The length is passed because a string_view need not end in a NUL. The casts rely on the
    // library being used with 16-bit code units, the size of char16_t.
    TCodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF, &error,
                                &offset, nullptr));
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message / sizeof message[0]);
        throw platform::Exception(std::u16string(reinterpret_cast<const char16_t*>(message)));
    }
    return code;
}

// Lone surrogates would make the whole text invalid UTF-16 for the matcher; they can never be part of a
// number, so they are blanked out.
std::u16string ValidUtf16(const std::u16string& text)
{
    std::u16string valid = text;
    // Each lone surrogate is replaced by exactly one U+FFFD and a proper pair is skipped whole, so
    // the text keeps its length and the positions of its other characters.
    for (size_t i = 0; i < valid.size(); ++i) {
        const char16_t c = valid[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < valid.size() && valid[i + 1] >= 0xDC00 && valid[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            valid[i] = u'\uFFFD';
    }
    return valid;
}

// One compiled pattern run once against one subject, from the constructor. The subject is held by
// reference and Group reads it later, so it must outlive the object; a caller that needs groups
// has to keep it in a named variable.
class TMatch
{
public:
    TMatch(std::u16string_view pattern, const std::u16string& subject)
        : FCode(Compile(pattern)), FData(pcre2_match_data_create_from_pattern(FCode.get(), nullptr)), FSubject(subject)
    {
        if (!FData)
            throw std::bad_alloc();
        // The search is not anchored, so the first match anywhere in the text counts. PCRE2
        // reports no match and matching errors as negative numbers, and both read as not found.
        FFound = pcre2_match(FCode.get(), reinterpret_cast<PCRE2_SPTR>(FSubject.data()), FSubject.size(), 0, 0,
                             FData.get(), nullptr) > 0;
    }

    bool Found() const { return FFound; }

    // The text of a named group; empty when the group took no part in the match.
    std::u16string Group(std::u16string_view name) const
    {
        // The name lookup takes no length, so the name is copied to gain a terminating NUL.
        const std::u16string zeroTerminated(name);
        const int number =
            pcre2_substring_number_from_name(FCode.get(), reinterpret_cast<PCRE2_SPTR>(zeroTerminated.c_str()));
        if (number <= 0)
            return {};
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(FData.get());
        // The vector holds a start and an end offset for each group, with pair 0 for the whole
        // match; group 4 is thus read at 8 and 9.
        const auto pair = 2 * static_cast<size_t>(number);
        const PCRE2_SIZE start = ovector[pair];
        const PCRE2_SIZE end = ovector[pair + 1];
        if (start == PCRE2_UNSET || end < start)
            return {};
        return FSubject.substr(start, end - start);
    }

private:
    // The declaration order matters: members are initialised in it, and FData is sized from FCode.
    TCodePtr FCode;
    TMatchDataPtr FData;
    const std::u16string& FSubject;
    bool FFound = false;
};

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Expects digits only. IsValidDate checks that first and passes at most four of them, so the value
// cannot overflow.
int DigitsValue(std::u16string_view text)
{
    int value = 0;
    for (const char16_t c : text)
        value = value * 10 + (c - u'0');
    return value;
}

// 2000 is a leap year and 1900 is not.
bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; IsValidDate tests it earlier in the same
// condition, which stops before this call when it fails.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Exactly yyyy-mm-dd, a date of the calendar between the years 1 and 9999.
bool IsValidDate(const std::u16string& text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return false;
    for (const size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!IsDigit(text[i]))
            return false;
    const int year = DigitsValue(text.substr(0, 4));
    const int month = DigitsValue(text.substr(5, 2));
    const int day = DigitsValue(text.substr(8, 2));
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

std::u16string InvalidDateMessage(const std::u16string& text)
{
    std::u16string message = InvalidDateFormat;
    message.replace(message.find(u"%s"), 2, text);
    return message;
}

} // namespace

// Only the first three numbers are required. "77:01:0001001:1234/чзу5" gives district 77,
// municipality 01, block 0001001, cadnum 1234 and subparcelnum 5, and leaves the other groups
// empty.
const std::u16string_view CadNumPattern =
    uR"re(((?<district>\d+):(?<municipality>\d+):(?<block>\d+)):?((?<cadnum>\d+)?(\((?<contour>[:\d]*)\))?)?:?([зуЗУ]{1,}(?<newnum>\d+))?(\((?<newcontour>\d*)\))?(\/[чзуЧЗУ]{1,}(?<subparcelnum>\d+){1}(\((?<subparcelcontour>\d*)\))?)?)re";

const std::array<std::u16string_view, 9> CadNumGroupNames = {u"district",   u"municipality", u"block",
                                                             u"cadnum",     u"contour",      u"newnum",
                                                             u"newcontour", u"subparcelnum", u"subparcelcontour"};

const std::u16string_view CadNumFourPartPattern = uR"re(\d+:\d+:\d+:\d+)re";

// "77:01:0001001:1234" becomes "77/77 01/77 01 0001001/77 01 0001001 1234/", and without the last
// number the path ends after the third level.
std::u16string CadNumToFolder(const std::u16string& CadNum)
{
    const std::u16string subject = ValidUtf16(CadNum);
    const TMatch number(CadNumPattern, subject);
    if (!number.Found())
        return {};
    std::u16string level = number.Group(CadNumGroupNames[0]);
    std::u16string folder = level + platform::PathDelim;
    for (size_t part = 1; part < 3; ++part) {
        level += u' ' + number.Group(CadNumGroupNames[part]);
        folder += level + platform::PathDelim;
    }
    // Level 4 rests on the whole text holding a four-part number, not on the parcel group of the first match.
    if (!TMatch(CadNumFourPartPattern, subject).Found())
        return folder;
    const std::u16string parcel = number.Group(CadNumGroupNames[3]);
    // The four-part number may stand elsewhere than the first match: in "1:2:3 4:5:6:7" the first
    // match is 1:2:3 without a parcel, so the result is empty, as for a text that does not parse.
    if (parcel.empty())
        return {};
    return folder + level + u' ' + parcel + platform::PathDelim;
}

std::u16string ItemFolder(const IXMLTXmlItem& Item)
{
    return CadNumToFolder(Item->Get_Name());
}

std::u16string ItemNumberText(const IXMLTXmlItem& Item)
{
    std::u16string text = Item->Get_Name();
    for (auto& c : text)
        if (c == u':')
            c = u' ';
    return text;
}

std::u16string ItemDateText(const IXMLTXmlItem& Item)
{
    const std::u16string date = Item->Get_Date();
    if (!IsValidDate(date))
        throw platform::Exception(InvalidDateMessage(date));
    // The validated text has fixed positions, so slices suffice: "2024-03-05" becomes
    // "05-03-2024".
    return date.substr(8, 2) + u'-' + date.substr(5, 2) + u'-' + date.substr(0, 4);
}

// The name "77:01:0001001:12" dated 2024-03-05 gives "77 01 0001001 12 05-03-2024.xml". An invalid
// date raises from ItemDateText before any name is made.
std::u16string ItemFileName(const IXMLTXmlItem& Item)
{
    const std::u16string number = ItemNumberText(Item);
    return number + u' ' + ItemDateText(Item) + u".xml";
}
