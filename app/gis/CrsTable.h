#pragma once
// The office's table of coordinate systems: each a name as documents write it and its definition (WKT2, a
// PROJ string or an authority code such as EPSG:28404). The file is UTF-8 text, one system a line:
//     МСК-50 зона 2 = +proj=tmerc +lat_0=0 +lon_0=38.48333333333 ... +units=m +no_defs
// A line beginning with a blank continues the definition above (a WKT2 text over several lines); blank lines
// and lines beginning with # are comments. Names are compared without regard to case, blanks and the word
// «зона», so «МСК-50, зона 2» and «мск-50,2» are one system.

#include <map>
#include <string>
#include <string_view>

namespace landex::app::gis {

inline constexpr char16_t CoordinateSystemsKey[] = u"CoordinateSystems";
inline constexpr char16_t CoordinateSystemsDefault[] = u"CoordinateSystems.txt";

struct CrsEntry
{
    std::string name; // as the table writes it
    std::string definition;
    size_t line = 0;
};

class CrsTable
{
public:
    CrsTable() = default;
    // Raises platform::Exception (CrsLineText, CrsTwiceText) naming the source and line of a malformed entry.
    static CrsTable Parse(std::string_view text, const std::u16string& source);
    // Raises CrsUnreadableText when the file cannot be read.
    static CrsTable Load(const std::u16string& path);

    const CrsEntry* Find(std::string_view name) const;
    const std::u16string& Source() const { return FSource; }
    size_t Size() const { return FEntries.size(); }

private:
    std::u16string FSource;
    std::map<std::string, CrsEntry> FEntries; // by ComparedName
};

// The name as names are compared: lower case, no blanks, without «зона».
std::string ComparedName(std::string_view name);

} // namespace landex::app::gis
