#include "platform/XmlMemory.h"

#include <libxml/xmlmemory.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

#ifdef _WIN32
// The size of an allocated block, under the Windows C runtime's name.
#define malloc_usable_size _msize
#endif

namespace platform {
namespace {

// Blocks allocated before the counter was installed are freed through it too, so the count may dip below 0.
std::atomic<long long> inUse{0};
thread_local size_t ceiling = 0;
thread_local bool refused = false;

// libxml2 has one set of allocation functions per process, and this layer is linked both into a program and
// into the engine module: each copy's counter hands its blocks to the functions installed before it (the other
// copy's counter, or libxml2's own), so every copy keeps its count and its ceilings whichever installs last.
// Neither copy is ever unloaded.
struct Allocator
{
    xmlFreeFunc release = nullptr;
    xmlMallocFunc allocate = nullptr;
    xmlReallocFunc resize = nullptr;
};
Allocator previous;

bool Allowed(size_t size) noexcept
{
    if (ceiling == 0)
        return true;
    const long long now = inUse.load(std::memory_order_relaxed);
    if (now < 0 || static_cast<size_t>(now) + size <= ceiling)
        return true;
    refused = true;
    return false;
}

void* Counted(void* block) noexcept
{
    if (block != nullptr)
        inUse.fetch_add(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    return block;
}

void CountedFree(void* block)
{
    if (block == nullptr)
        return;
    inUse.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    previous.release(block);
}

void* CountedMalloc(size_t size)
{
    return Allowed(size) ? Counted(previous.allocate(size)) : nullptr;
}

void* CountedRealloc(void* block, size_t size)
{
    const size_t before = block != nullptr ? malloc_usable_size(block) : 0;
    if (size > before && !Allowed(size - before))
        return nullptr;
    void* moved = previous.resize(block, size);
    if (moved == nullptr)
        return nullptr;
    inUse.fetch_add(static_cast<long long>(malloc_usable_size(moved)) - static_cast<long long>(before),
                    std::memory_order_relaxed);
    return moved;
}

char* CountedStrdup(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(CountedMalloc(size));
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}

} // namespace

void CountXmlAllocations()
{
    // Once per copy: a second turn would hand this copy's blocks round to itself without end.
    if (previous.allocate != nullptr)
        return;
    xmlMallocFunc atomic = nullptr;
    xmlStrdupFunc duplicate = nullptr;
    xmlGcMemGet(&previous.release, &previous.allocate, &atomic, &previous.resize, &duplicate);
    xmlGcMemSetup(CountedFree, CountedMalloc, CountedMalloc, CountedRealloc, CountedStrdup);
}

size_t XmlBytesInUse()
{
    const long long now = inUse.load(std::memory_order_relaxed);
    return now < 0 ? 0 : static_cast<size_t>(now);
}

size_t AvailableMemory()
{
    FILE* file = std::fopen("/proc/meminfo", "re");
    if (file == nullptr)
        return 0;
    char line[256];
    unsigned long long kib = 0;
    while (std::fgets(line, sizeof line, file) != nullptr)
        if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1)
            break;
    std::fclose(file);
    return static_cast<size_t>(kib) * 1024;
}

XmlMemoryCeiling::XmlMemoryCeiling(size_t limit) : ceiling_(limit), saved_(ceiling), savedRefused_(refused)
{
    ceiling = limit;
    refused = false;
}

XmlMemoryCeiling::~XmlMemoryCeiling()
{
    ceiling = saved_;
    refused = savedRefused_;
}

bool XmlMemoryCeiling::Reached() const
{
    return refused;
}

} // namespace platform
