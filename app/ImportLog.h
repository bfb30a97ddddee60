#pragma once
// The engine's import log read back: one event per line it wrote, stored documents and failures.

#include <string>
#include <string_view>
#include <vector>

namespace landex::app {

enum class LogEventKind
{
    Stored,       // filed as a new document
    Replaced,     // replaced an identical earlier copy
    StoredBeside, // kept beside a different document of the same number and date
    Failed
};

struct LogEvent
{
    LogEventKind kind = LogEventKind::Failed;
    std::u16string archive; // as the engine names it: a nested archive by its extracted path
    std::u16string detail;  // the stored document's full path, or the engine's reason
};

// Lines that are not of the log's shapes are ignored.
std::vector<LogEvent> ParseImportLog(std::u16string_view log);

} // namespace landex::app
