#include "platform/core/HeapStats.h"

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sw {

HeapStats heapStats() {
    HeapStats h;
// Under the address sanitizer its own allocator serves every block and the C library's figures
// stay empty: not known.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33)) && !defined(__SANITIZE_ADDRESS__)
    // Summed over all arenas; hblkhd counts the large blocks mapped outside them.
    const struct mallinfo2 m = mallinfo2();
    h.inUse = m.uordblks + m.hblkhd;
    h.held = m.arena + m.hblkhd;
    h.known = true;
#endif
    return h;
}

std::string formatHeap(const HeapStats& h) {
    if (!h.known) return "heap: not known";
    constexpr double kMiB = 1024.0 * 1024.0;
    char buf[96];
    std::snprintf(buf, sizeof buf, "heap in use %.1f MiB, held from the system %.1f MiB", double(h.inUse) / kMiB,
                  double(h.held) / kMiB);
    return buf;
}

}  // namespace sw
