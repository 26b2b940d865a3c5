/*
 * Owns the one store of the process and takes over a store that opens on another thread.
 * openPrefsAside() leaves a future and raises `pending`; the next call that runs adoptOpened()
 * waits for that future, installs its store and lowers the flag.
 */
#include "platform/store/Prefs.h"

#include <atomic>
#include <future>
#include <system_error>

#include "platform/store/MemoryPrefs.h"

namespace sw {
namespace {

std::unique_ptr<Prefs>& processStore() {
    static std::unique_ptr<Prefs> store = std::make_unique<MemoryPrefs>();
    return store;
}

// The store being opened aside; `pending` spares every prefs() a look at the future.
struct Opening {
    std::future<std::unique_ptr<Prefs>> store;
    std::atomic<bool> pending{false};
};
Opening& opening() {
    static Opening o;
    return o;
}

void adoptOpened() {
    Opening& o = opening();
    if (!o.pending.load(std::memory_order_acquire)) return;
    // Blocks until the store is open. A future gives its result only once, so `pending` must guard
    // this call.
    std::unique_ptr<Prefs> opened = o.store.get();
    processStore() = opened ? std::move(opened) : std::make_unique<MemoryPrefs>();
    o.pending.store(false, std::memory_order_release);
}

}  // namespace

void Prefs::batch(const std::function<void()>& writes) {
    // Only depth 0 reaches the hooks: a nested batch goes 1, 2, 1 and calls neither.
    if (batchDepth_++ == 0) beginBatch();
    writes();
    if (--batchDepth_ == 0) endBatch();
}

Prefs& prefs() {
    adoptOpened();
    return *processStore();
}

void setPrefs(std::unique_ptr<Prefs> store) {
    // Without this, the store still opening would replace the new one at the next prefs().
    adoptOpened();
    processStore() = store ? std::move(store) : std::make_unique<MemoryPrefs>();
}

void openPrefsAside(std::function<std::unique_ptr<Prefs>()> open) {
    adoptOpened();
    Opening& o = opening();
    try {
        o.store = std::async(std::launch::async, std::move(open));
    } catch (const std::system_error&) {
        // No thread to be had: it opens at the first use instead.
        o.store = std::async(std::launch::deferred, std::move(open));
    }
    o.pending.store(true, std::memory_order_release);
}

std::unique_ptr<Prefs> makeMemoryPrefs() { return std::make_unique<MemoryPrefs>(); }

}  // namespace sw
