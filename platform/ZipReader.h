#pragma once
// Read-only access to a ZIP archive (filled in by the archive-reader work).

namespace platform {
} // namespace platform
