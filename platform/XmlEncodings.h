#pragma once
// The single-byte code pages of the documents (windows-1251, cp866, koi8-r) for libxml2 where it has no
// iconv of its own to read them with (Windows): decoded through the system's tables instead.

namespace platform {

// Once, before the first document is parsed.
void RegisterSystemEncodings();

} // namespace platform
