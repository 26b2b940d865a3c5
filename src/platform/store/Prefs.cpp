#include "platform/store/Prefs.h"

#include "platform/store/MemoryPrefs.h"

namespace sw {
namespace {

std::unique_ptr<Prefs>& processStore() {
    static std::unique_ptr<Prefs> store = std::make_unique<MemoryPrefs>();
    return store;
}

}  // namespace

void Prefs::batch(const std::function<void()>& writes) {
    if (batchDepth_++ == 0) beginBatch();
    writes();
    if (--batchDepth_ == 0) endBatch();
}

Prefs& prefs() { return *processStore(); }

void setPrefs(std::unique_ptr<Prefs> store) {
    processStore() = store ? std::move(store) : std::make_unique<MemoryPrefs>();
}

std::unique_ptr<Prefs> makeMemoryPrefs() { return std::make_unique<MemoryPrefs>(); }

}  // namespace sw
