#pragma once
// What kind of failure an error is, so that what a user is told is chosen from its kind rather than from
// its message, which names paths and may come in the system's language.

#include <cstdint>

namespace platform {

enum class ErrorCategory : uint8_t
{
    General,        // no finer kind is known; the message says it all
    NotFound,       // a file or folder on the way is missing
    AlreadyExists,  // a file of that name is there already
    NoSpace,        // the disk (or the user's quota) is full
    AccessDenied,   // the system refused the access
    ReadOnly,       // the file system is mounted read-only
    InputOutput,    // the device reported an input/output error
    System,         // another failed system call
    NotAnArchive,   // the file cannot be opened as a ZIP archive
    UnreadableItem, // an item of an archive cannot be read (damaged, encrypted, a link, past a bound)
    BrokenXml,      // a document that cannot be loaded as XML
    LinkInBase      // a folder of the base is a link, or was swapped while a document was stored
};

// The category of a failed system call's errno value.
ErrorCategory CategoryOfSystemError(int error);

enum class Language
{
    Russian,
    English
};

// The category in one sentence without its final stop, in the user's language: "на диске нет места".
const char16_t* CategorySentence(ErrorCategory category, Language language);

} // namespace platform
