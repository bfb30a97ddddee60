#include "app/StoredName.h"

#include "platform/Paths.h"

namespace landex::app {

namespace {

// The stored stem without the number a document kept beside another of its number and date carries
// ("... 22-11-2016 (2)").
std::u16string WithoutBesideNumber(const std::u16string& name)
{
    const size_t open = name.rfind(u" (");
    const size_t dot = name.rfind(u'.');
    if (open == std::u16string::npos || dot == std::u16string::npos || dot < open + 4 || name[dot - 1] != u')')
        return name;
    for (size_t i = open + 2; i + 1 < dot; ++i)
        if (name[i] < u'0' || name[i] > u'9')
            return name;
    return name.substr(0, open) + name.substr(dot);
}

} // namespace

int StoredDate(const std::u16string& path)
{
    const std::u16string name = WithoutBesideNumber(platform::ExtractFileName(path));
    const size_t dot = name.rfind(u'.');
    const size_t blank = name.rfind(u' ', dot);
    if (dot == std::u16string::npos || blank == std::u16string::npos || dot - blank != 11)
        return 0;
    const std::u16string date = name.substr(blank + 1, 10);
    int day = 0, month = 0, year = 0;
    for (size_t i = 0; i < date.size(); ++i) {
        const char16_t c = date[i];
        if (i == 2 || i == 5) {
            if (c != u'-')
                return 0;
            continue;
        }
        if (c < u'0' || c > u'9')
            return 0;
        int& part = i < 2 ? day : i < 5 ? month : year;
        part = part * 10 + (c - u'0');
    }
    return year * 10000 + month * 100 + day;
}

} // namespace landex::app
