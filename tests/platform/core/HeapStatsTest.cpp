#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/HeapStats.h"

namespace sw {
namespace {

// Blocks from the arena (many small ones) and one mapped on its own (a large one) both count as
// in use while held and stop counting when freed.
TEST(HeapStats, CountsBlocksWhileTheyAreHeld) {
    struct Case {
        const char* what;
        size_t count, bytes;
    };
    const Case cases[] = {{"small blocks from the arena", 4096, 1024}, {"one large mapped block", 1, 16u << 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HeapStats before = heapStats();
        if (!before.known) GTEST_SKIP() << "this C library does not report its heap";
        std::vector<void*> blocks(c.count);
        for (void*& b : blocks) {
            b = std::malloc(c.bytes);
            ASSERT_NE(b, nullptr);
            std::memset(b, 1, c.bytes);
        }
        const HeapStats during = heapStats();
        const size_t total = c.count * c.bytes;
        EXPECT_GE(during.inUse, before.inUse + total);
        EXPECT_GE(during.held, during.inUse - during.inUse / 64) << "held covers what is in use";
        for (void* b : blocks) std::free(b);
        const HeapStats after = heapStats();
        EXPECT_LT(after.inUse, during.inUse - total / 2);
    }
}

TEST(HeapStats, PrintsMebibytes) {
    HeapStats h;
    h.known = true;
    h.inUse = 3u << 20;
    h.held = 5u << 20;
    EXPECT_EQ(formatHeap(h), "heap in use 3.0 MiB, held from the system 5.0 MiB");
    EXPECT_EQ(formatHeap(HeapStats{}), "heap: not known");
}

}  // namespace
}  // namespace sw
