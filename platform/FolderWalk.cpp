#include "platform/FolderWalk.h"

#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/NaturalOrder.h"
#include "platform/NewFile.h"
#include "platform/Paths.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"
#include "platform/Wildcard.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <variant>

namespace platform {
namespace {

// Folders this far below the start are read by tasks of their own; deeper ones by the task above them.
constexpr int TaskDepth = 3;
constexpr unsigned MaxThreads = 8;
// A deeper folder of more sub-folders than this (a block of 10,000 parcels) is shared out in runs this long.
constexpr size_t RunLength = 128;

class Fd
{
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            Sys().close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void RaiseOpenError(int error, const std::u16string& folder)
{
    if (error == ENOENT || error == ENOTDIR)
        throw Exception(PathNotFoundText);
    throw Exception(std::string(std::strerror(error)) + ": '" + ToUtf8(folder) + "'");
}

// Opens a folder below parent (or an absolute path), never through a link.
int OpenFolder(int parent, const std::string& name, const std::u16string& folder)
{
    for (;;) {
        const int fd = Sys().openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
        if (fd >= 0)
            return fd;
        if (errno != EINTR)
            RaiseOpenError(errno, folder);
    }
}

// The kernel's record of one entry as getdents64 writes it; the name follows the fixed part.
struct LinuxDirent64
{
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
};
constexpr size_t DirentNameOffset = 19;

struct NativeEntry
{
    std::string key;
    std::string name;
};

struct NativeEntries
{
    std::vector<NativeEntry> folders;
    std::vector<NativeEntry> files;
};

bool IsDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// The entry's type from the listing itself; a stat (without following a link) only when it is unknown.
unsigned char TypeOf(int folder, const LinuxDirent64& entry, const char* name)
{
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type;
    struct stat st;
    if (Sys().fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return DT_UNKNOWN;
    return S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
}

// One folder's real sub-folders and regular files (those that match, when a matcher is given), sorted.
NativeEntries ReadFolder(int fd, const std::u16string& folder, const Wildcard* match)
{
    NativeEntries entries;
    alignas(LinuxDirent64) char buffer[1 << 15];
    for (;;) {
        const ssize_t n = Sys().getdents64(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Exception(std::string(std::strerror(errno)) + ": '" + ToUtf8(folder) + "'");
        }
        for (ssize_t at = 0; at < n;) {
            const auto& entry = *reinterpret_cast<const LinuxDirent64*>(buffer + at);
            const char* name = buffer + at + DirentNameOffset;
            at += entry.d_reclen;
            // The file services' own temporaries and the base's journal are no documents.
            if (IsDotOrDotDot(name) || IsUnlistedName(name))
                continue;
            const unsigned char type = TypeOf(fd, entry, name);
            if (type == DT_DIR)
                entries.folders.push_back({NaturalKey(name), name});
            else if (type == DT_REG && (match == nullptr || match->Matches(FromUtf8(name))))
                entries.files.push_back({NaturalKey(name), name});
        }
    }
    const auto byKey = [](const NativeEntry& a, const NativeEntry& b) { return a.key < b.key; };
    std::sort(entries.folders.begin(), entries.folders.end(), byKey);
    std::sort(entries.files.begin(), entries.files.end(), byKey);
    return entries;
}

void AppendPaths(std::vector<std::u16string>& out, const std::u16string& prefix, const std::vector<NativeEntry>& names)
{
    for (const auto& entry : names)
        out.push_back(prefix + FromUtf8(entry.name));
}

// What one task found: for each sub-folder either the task that reads it or what was read inline, then the
// folder's own files.
struct Node
{
    enum class State
    {
        Pending, // waiting to be read
        Taken,   // being read
        Done
    };
    std::shared_ptr<Fd> parent; // held open until the folder is opened
    std::string name;
    std::u16string path;
    int depth = 0;
    State state = State::Pending;
    // When not empty, the node is a run of these sub-folders of path, read in order by one task.
    std::vector<std::string> run;
    std::vector<std::variant<std::unique_ptr<Node>, std::vector<std::u16string>>> pieces;
};

// Reads independent sub-trees on several threads and hands the paths over in order on the calling thread as
// soon as everything before them is known. The readers stop taking tasks while more paths than fit the
// budget wait to be handed over, and the calling thread reads a task itself when it waits for one nobody
// has begun, so the walk holds a bounded number of paths whatever the size of the base.
class Walker
{
public:
    // With passOver, a sub-folder that cannot be opened or read is passed over and named; without, it raises.
    Walker(const Wildcard& match, unsigned threads, const std::function<void(std::u16string&&)>& visit, bool passOver)
        : match_(match), threads_(threads), visit_(visit), passOver_(passOver)
    {
    }

    // The sub-folders that could not be opened or read, in natural order.
    std::vector<std::u16string> PassedOver()
    {
        std::sort(passedOver_.begin(), passedOver_.end(),
                  [](const auto& a, const auto& b) { return NaturalKey(a) < NaturalKey(b); });
        return std::move(passedOver_);
    }

    void Run(const std::u16string& folder)
    {
        auto root = std::make_unique<Node>();
        root->path = folder;
        const auto native = ToUtf8(folder);
        root->parent = std::make_shared<Fd>(OpenFolder(AT_FDCWD, native.empty() ? "/" : native, folder));
        pending_.push_back(root.get());
        std::vector<std::thread> workers;
        for (unsigned i = 1; i < threads_; ++i)
            workers.emplace_back([this] { Work(); });
        std::exception_ptr failure;
        try {
            Emit(*root);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard lock(lock_);
            stopped_ = true;
            pending_.clear();
        }
        work_.notify_all();
        for (auto& worker : workers)
            worker.join();
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    // Paths read but not handed over yet, past which the readers wait (about 16 MiB of paths).
    static constexpr size_t Budget = 1u << 16;

    const Wildcard& match_;
    unsigned threads_;
    const std::function<void(std::u16string&&)>& visit_;
    std::mutex lock_;
    // Readers wait on work_, the calling thread on done_: a reader is woken only when there may be work for it.
    std::condition_variable work_;
    std::condition_variable done_;
    std::vector<Node*> pending_; // last in, first out: the walk stays near depth first
    size_t held_ = 0;            // paths read and not handed over
    bool stopped_ = false;
    std::exception_ptr failure_;
    bool passOver_;
    std::vector<std::u16string> passedOver_; // under lock_

    // A sub-folder that cannot be opened (no permission, removed meanwhile) or read is passed over and named,
    // so that one such folder never empties the whole walk.
    bool TryOpen(int parent, const std::string& name, const std::u16string& path, int& fd)
    {
        try {
            fd = OpenFolder(parent, name, path);
            return true;
        } catch (const Exception&) {
            if (!passOver_)
                throw;
            Skip(path);
            return false;
        }
    }

    void Skip(const std::u16string& path)
    {
        const std::lock_guard lock(lock_);
        passedOver_.push_back(path);
    }

    // The folder's entries; none, and the folder named, when it cannot be read.
    NativeEntries TryRead(int fd, const std::u16string& path)
    {
        try {
            return ReadFolder(fd, path, &match_);
        } catch (const Exception&) {
            if (!passOver_)
                throw;
            Skip(path);
            return {};
        }
    }

    void Work()
    {
        std::unique_lock lock(lock_);
        for (;;) {
            work_.wait(lock, [&] { return stopped_ || failure_ || (!pending_.empty() && held_ < Budget); });
            if (stopped_ || failure_)
                break;
            Node* node = pending_.back();
            pending_.pop_back();
            node->state = Node::State::Taken;
            lock.unlock();
            try {
                ReadTask(*node);
            } catch (...) {
                lock.lock();
                if (!failure_)
                    failure_ = std::current_exception();
                work_.notify_all();
                done_.notify_all();
                break;
            }
            lock.lock();
        }
    }

    // Reads one task and queues the tasks it found; the lock is not held.
    void ReadTask(Node& node)
    {
        std::vector<Node*> spawned;
        Read(node, spawned);
        size_t paths = 0;
        for (const auto& piece : node.pieces)
            if (piece.index() == 1)
                paths += std::get<1>(piece).size();
        {
            const std::lock_guard lock(lock_);
            node.state = Node::State::Done;
            held_ += paths;
            // Pushed in reverse so the first sub-folder is taken first.
            pending_.insert(pending_.end(), spawned.rbegin(), spawned.rend());
        }
        if (!spawned.empty())
            work_.notify_all();
        done_.notify_all();
    }

    // Waits until the node is read, reading it here when no reader has taken it.
    void Await(Node& node)
    {
        std::unique_lock lock(lock_);
        if (node.state == Node::State::Pending) {
            pending_.erase(std::find(pending_.begin(), pending_.end(), &node));
            node.state = Node::State::Taken;
            lock.unlock();
            ReadTask(node);
            lock.lock();
        }
        done_.wait(lock, [&] { return node.state == Node::State::Done || failure_; });
        if (failure_)
            std::rethrow_exception(failure_);
    }

    void Emit(Node& node)
    {
        Await(node);
        for (auto& piece : node.pieces) {
            if (piece.index() == 0) {
                Emit(*std::get<0>(piece));
                std::get<0>(piece).reset();
                continue;
            }
            auto paths = std::move(std::get<1>(piece));
            const size_t count = paths.size();
            for (auto& path : paths)
                visit_(std::move(path));
            paths = {};
            bool freed = false;
            {
                const std::lock_guard lock(lock_);
                // Only the handing over that brings the held paths back under the budget can let a reader go on.
                freed = held_ >= Budget && held_ - count < Budget;
                held_ -= count;
            }
            if (freed)
                work_.notify_all();
        }
        node.pieces.clear();
    }

    void Read(Node& node, std::vector<Node*>& spawned)
    {
        if (!node.run.empty()) {
            ReadRun(node);
            return;
        }
        // Held by the tasks of the sub-folders until they have opened theirs.
        std::shared_ptr<Fd> self = node.parent;
        if (node.depth > 0) {
            int opened = -1;
            if (!TryOpen(node.parent->get(), node.name, node.path, opened)) {
                node.parent.reset();
                return;
            }
            self = std::make_shared<Fd>(opened);
        }
        node.parent.reset();
        const int fd = self->get();
        auto entries = node.depth == 0 ? ReadFolder(fd, node.path, &match_) : TryRead(fd, node.path);
        const auto prefix = node.path + PathDelim;
        const bool shared = threads_ > 1;
        const auto task = [&](std::unique_ptr<Node> child) {
            child->parent = self;
            child->depth = node.depth + 1;
            spawned.push_back(child.get());
            node.pieces.emplace_back(std::move(child));
        };
        if (shared && node.depth + 1 < TaskDepth) {
            for (auto& folder : entries.folders) {
                auto child = std::make_unique<Node>();
                child->name = std::move(folder.name);
                child->path = prefix + FromUtf8(child->name);
                task(std::move(child));
            }
        } else if (shared && entries.folders.size() > RunLength) {
            for (size_t at = 0; at < entries.folders.size(); at += RunLength) {
                auto child = std::make_unique<Node>();
                child->path = node.path;
                for (size_t i = at; i < std::min(at + RunLength, entries.folders.size()); ++i)
                    child->run.push_back(std::move(entries.folders[i].name));
                task(std::move(child));
            }
        } else {
            std::vector<std::u16string> below;
            for (const auto& folder : entries.folders)
                InlineChild(fd, folder.name, prefix + FromUtf8(folder.name), below);
            node.pieces.emplace_back(std::move(below));
        }
        std::vector<std::u16string> files;
        AppendPaths(files, prefix, entries.files);
        node.pieces.emplace_back(std::move(files));
    }

    void ReadRun(Node& node)
    {
        const auto prefix = node.path + PathDelim;
        std::vector<std::u16string> below;
        for (const auto& name : node.run)
            InlineChild(node.parent->get(), name, prefix + FromUtf8(name), below);
        node.parent.reset();
        node.run.clear();
        node.pieces.emplace_back(std::move(below));
    }

    void InlineChild(int parent, const std::string& name, const std::u16string& path, std::vector<std::u16string>& out)
    {
        int opened = -1;
        if (!TryOpen(parent, name, path, opened))
            return;
        Fd child(opened);
        Inline(child.get(), path, out);
    }

    void Inline(int fd, const std::u16string& folder, std::vector<std::u16string>& out)
    {
        const auto entries = TryRead(fd, folder);
        const auto prefix = folder + PathDelim;
        for (const auto& sub : entries.folders)
            InlineChild(fd, sub.name, prefix + FromUtf8(sub.name), out);
        AppendPaths(out, prefix, entries.files);
    }
};

} // namespace

SortedEntries ListSorted(const std::u16string& folder)
{
    const auto path = ExcludeTrailingPathDelimiter(folder);
    const auto native = ToUtf8(path);
    if (path.find(u'\0') != std::u16string::npos)
        throw Exception(PathNotFoundText);
    Fd fd(OpenFolder(AT_FDCWD, native.empty() ? "/" : native, path));
    const auto entries = ReadFolder(fd.get(), path, nullptr);
    SortedEntries sorted;
    const auto prefix = path + PathDelim;
    AppendPaths(sorted.folders, prefix, entries.folders);
    AppendPaths(sorted.files, prefix, entries.files);
    return sorted;
}

void WalkFilesSorted(const std::u16string& folder, const std::u16string& pattern,
                     const std::function<void(std::u16string&&)>& visit, unsigned threads,
                     std::vector<std::u16string>* passedOver)
{
    const auto path = ExcludeTrailingPathDelimiter(folder);
    if (path.find(u'\0') != std::u16string::npos)
        throw Exception(PathNotFoundText);
    const Wildcard match(pattern);
    if (threads == 0)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, MaxThreads);
    Walker walker(match, threads, visit, passedOver != nullptr);
    walker.Run(path);
    auto skipped = walker.PassedOver();
    if (passedOver)
        passedOver->insert(passedOver->end(), skipped.begin(), skipped.end());
}

std::vector<std::u16string> FindFilesSorted(const std::u16string& folder, const std::u16string& pattern,
                                            unsigned threads, std::vector<std::u16string>* passedOver)
{
    std::vector<std::u16string> found;
    WalkFilesSorted(
        folder, pattern, [&](std::u16string&& path) { found.push_back(std::move(path)); }, threads, passedOver);
    return found;
}

} // namespace platform
