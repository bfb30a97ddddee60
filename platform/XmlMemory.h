#pragma once
// What libxml2 and libxslt allocate is counted, so a load can be held to a ceiling: past it an allocation
// fails inside the parser, which then stops cleanly, instead of the process growing until the kernel kills it.

#include <cstddef>

namespace platform {

// Routes libxml2's allocations through the counter; called once, before libxml2 is initialised.
void CountXmlAllocations();

// Bytes libxml2 and libxslt hold now, in all threads.
size_t XmlBytesInUse();

// The memory the system can still give without swapping (MemAvailable); 0 when it cannot be told.
size_t AvailableMemory();

// While it lives, libxml2 allocations on this thread fail once the bytes in use would pass the ceiling.
class XmlMemoryCeiling
{
public:
    explicit XmlMemoryCeiling(size_t ceiling);
    ~XmlMemoryCeiling();
    XmlMemoryCeiling(const XmlMemoryCeiling&) = delete;
    XmlMemoryCeiling& operator=(const XmlMemoryCeiling&) = delete;

    size_t Ceiling() const { return ceiling_; }
    // True once an allocation was refused under this ceiling.
    bool Reached() const;

private:
    size_t ceiling_;
    size_t saved_;
    bool savedRefused_;
};

} // namespace platform
