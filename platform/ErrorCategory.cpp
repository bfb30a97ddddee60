/*
 * Turns a failure into words for a user in two independent steps: an errno value is reduced to a
 * category, and a category picks its sentence in Russian or English. Categories that no errno
 * leads to, such as NotAnArchive, therefore have sentences too. The table is indexed by the enum's
 * value, so its order must follow the enum.
 */
#include "platform/ErrorCategory.h"

#include <cerrno>
#include <iterator>

namespace platform {

namespace {

struct CategoryText
{
    // Not read by the lookup, which goes by position; it shows which category a row belongs to.
    ErrorCategory category;
    const char16_t* russian;
    const char16_t* english;
};

// In the order of the categories.
constexpr CategoryText Sentences[] = {
    {ErrorCategory::General, u"ошибка", u"an error"},
    {ErrorCategory::NotFound, u"файл или папка не найдены", u"a file or folder was not found"},
    {ErrorCategory::AlreadyExists, u"файл с таким именем уже есть", u"a file of that name exists already"},
    {ErrorCategory::NoSpace, u"на диске нет места", u"there is no space left on the disk"},
    {ErrorCategory::AccessDenied, u"нет доступа", u"access was denied"},
    {ErrorCategory::ReadOnly, u"диск доступен только для чтения", u"the file system is read-only"},
    {ErrorCategory::InputOutput, u"ошибка ввода-вывода на диске", u"the disk reported an input/output error"},
    {ErrorCategory::System, u"ошибка системы", u"a system call failed"},
    {ErrorCategory::NotAnArchive, u"файл не является ZIP-архивом или повреждён",
     u"the file is not a ZIP archive or is damaged"},
    {ErrorCategory::UnreadableItem, u"файл архива не читается", u"an item of the archive cannot be read"},
    {ErrorCategory::BrokenXml, u"документ повреждён или не является XML", u"the document is damaged or not XML"},
    {ErrorCategory::LinkInBase, u"папка базы оказалась ссылкой или была подменена",
     u"a folder of the base is a link or was swapped"},
};
// LinkInBase is 11, so 12 rows are required. This catches a missing or extra row but not two
// swapped ones, and a category added after LinkInBase must take its place here.
static_assert(std::size(Sentences) == static_cast<size_t>(ErrorCategory::LinkInBase) + 1);

} // namespace

ErrorCategory CategoryOfSystemError(int error)
{
    switch (error) {
    case ENOENT:
    // A file stands where the path needs a folder, so what was asked for cannot exist below it.
    case ENOTDIR:
        return ErrorCategory::NotFound;
    case EEXIST:
        return ErrorCategory::AlreadyExists;
    case ENOSPC:
#ifdef EDQUOT // Windows has no quotas of this kind
    case EDQUOT:
#endif
        return ErrorCategory::NoSpace;
    case EACCES:
    case EPERM:
        return ErrorCategory::AccessDenied;
    case EROFS:
        return ErrorCategory::ReadOnly;
    case EIO:
        return ErrorCategory::InputOutput;
    // Any other value, ELOOP or EINVAL for example, becomes System; General is never returned from
    // here.
    default:
        return ErrorCategory::System;
    }
}

const char16_t* CategorySentence(ErrorCategory category, Language language)
{
    // There is no range check, so the value must be a declared category: NoSpace is 3 and picks
    // the fourth row. The result points to a literal and must not be freed.
    const auto& text = Sentences[static_cast<size_t>(category)];
    return language == Language::Russian ? text.russian : text.english;
}

} // namespace platform
