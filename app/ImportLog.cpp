#include "app/ImportLog.h"

#include "engine/DataBase.Intf.h"

#include <array>
#include <utility>

namespace landex::app {

namespace {

// A log shape split at its %1: the text before it and the text between %1 and %2.
struct Shape
{
    std::u16string_view head;
    std::u16string_view middle;
    std::u16string_view tail;
};

Shape SplitShape(std::u16string_view text)
{
    const auto first = text.find(u"%1");
    const auto second = text.find(u"%2");
    return {text.substr(0, first), text.substr(first + 2, second - first - 2), text.substr(second + 2)};
}

// The archive and the detail of a line of that shape; false when the line is not of it. The archive ends at
// the last occurrence of the middle text, as an archive's path may itself hold quotes and colons.
bool Match(std::u16string_view line, const Shape& shape, std::u16string& archive, std::u16string& detail)
{
    if (line.substr(0, shape.head.size()) != shape.head || !line.ends_with(shape.tail))
        return false;
    const auto body = line.substr(shape.head.size(), line.size() - shape.head.size() - shape.tail.size());
    const auto at = body.rfind(shape.middle);
    if (at == std::u16string_view::npos)
        return false;
    archive = body.substr(0, at);
    detail = body.substr(at + shape.middle.size());
    return true;
}

LogEvent ParseLine(std::u16string_view line)
{
    static const std::array<std::pair<LogEventKind, Shape>, 3> stores = {
        std::pair{LogEventKind::Stored, SplitShape(ImportStoredText)},
        std::pair{LogEventKind::Replaced, SplitShape(ImportReplacedText)},
        std::pair{LogEventKind::StoredBeside, SplitShape(ImportStoredBesideText)}};
    static const Shape failure = SplitShape(ImportFailedText);
    LogEvent event;
    for (const auto& [kind, shape] : stores) {
        if (Match(line, shape, event.archive, event.detail)) {
            event.kind = kind;
            return event;
        }
    }
    // A failure's reason comes after the first `": ` that follows the archive: reasons quote paths too.
    const auto head = failure.head;
    if (line.substr(0, head.size()) == head) {
        const auto at = line.find(failure.middle, head.size());
        if (at != std::u16string_view::npos) {
            event.archive = line.substr(head.size(), at - head.size());
            event.detail = line.substr(at + failure.middle.size());
            return event;
        }
    }
    event.archive.clear();
    return event;
}

} // namespace

std::vector<LogEvent> ParseImportLog(std::u16string_view log)
{
    std::vector<LogEvent> events;
    size_t start = 0;
    while (start < log.size()) {
        auto end = log.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = log.size();
        auto event = ParseLine(log.substr(start, end - start));
        if (!event.archive.empty())
            events.push_back(std::move(event));
        start = end + 1;
    }
    return events;
}

} // namespace landex::app
