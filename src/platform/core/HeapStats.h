// The C library allocator's view of the process heap, so a run can show its own memory (`--stats`)
// without outside tools: bytes handed out and not yet freed, and bytes taken from the system for
// them (every thread's arena plus the blocks mapped on their own).
#pragma once
#include <cstddef>
#include <string>

namespace sw {

struct HeapStats {
    size_t inUse = 0;
    size_t held = 0;
    bool known = false;  // false where the allocator does not say
};

HeapStats heapStats();
// "heap in use 21.4 MiB, held from the system 24.0 MiB", or "heap: not known".
std::string formatHeap(const HeapStats& h);

}  // namespace sw
