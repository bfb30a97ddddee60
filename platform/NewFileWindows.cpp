#include "platform/NewFile.h"

#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"
#include "platform/WindowsCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
// After windows.h (WindowsCalls.h), whose types it needs.
#include <ntsecapi.h>

namespace platform {

namespace {

constexpr int NameAttempts = 100;

} // namespace

// Windows keeps no descriptor of a folder: its path is checked once and named in every call.
Folder::Folder(const std::u16string& path) : path_(ExcludeTrailingPathDelimiter(path))
{
    if (!FolderExists(path_.empty() ? u"/" : path_))
        throw Exception(PathNotFoundText, ErrorCategory::NotFound, ENOENT);
}

// Windows writes a folder's names through with the files they name (MOVEFILE_WRITE_THROUGH).
void Folder::Flush() const {}

void RandomBytes(unsigned char* bytes, size_t size)
{
    if (!RtlGenRandom(bytes, static_cast<ULONG>(size)))
        RaiseOsError(EIO, u"RtlGenRandom");
}

// Windows has no unnamed files: a new file is written under a short hidden name, then renamed.
NewFile::NewFile(const Folder& folder, const std::u16string& name)
    : folder_(folder), path_(folder.PathOf(name)), name_(Native(name))
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const auto temporary = UniqueTemporaryName(".tmp");
        fd_ = FileHandle(::_wopen(WidePath(folder.PathOf(FromUtf8(temporary))).c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_NOINHERIT, 0644));
        if (fd_.Valid()) {
            temporary_ = temporary;
            return;
        }
        if (errno != EEXIST)
            RaisePathError(errno, path_);
    }
    RaiseOsError(EEXIST, path_);
}

NewFile::~NewFile()
{
    fd_.Close();
    if (!temporary_.empty())
        ::DeleteFileW(WidePath(folder_.PathOf(FromUtf8(temporary_))).c_str());
}

void NewFile::Flush()
{
    if (Sys().fsync(fd_.Get()) != 0)
        RaiseOsError(errno, path_);
}

void NewFile::NameTemporarily() {}

void NewFile::CloseChecked()
{
    if (const int error = fd_.Close(); error != 0)
        RaiseOsError(error, path_);
}

bool NewFile::Commit(Existing existing)
{
    CloseChecked();
    const auto from = WidePath(folder_.PathOf(FromUtf8(temporary_)));
    // Without MOVEFILE_REPLACE_EXISTING the rename refuses an existing name in the same step.
    const DWORD replace = existing == Existing::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
    if (::MoveFileExW(from.c_str(), WidePath(path_).c_str(), replace | MOVEFILE_WRITE_THROUGH)) {
        temporary_.clear();
        return true;
    }
    const DWORD error = ::GetLastError();
    if (existing == Existing::Keep && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
        return false; // the destructor removes the temporary name
    RaiseOsError(ErrnoOf(error), path_);
}

} // namespace platform
