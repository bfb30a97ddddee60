#include "engine/Common.h"

#include "platform/Exception.h"

namespace {

std::u16string& StylesheetPath()
{
    static std::u16string path;
    return path;
}

} // namespace

void SetXSLTFile(const std::u16string& path)
{
    StylesheetPath() = path;
}

const std::u16string& GetXSLTFile()
{
    return StylesheetPath();
}
