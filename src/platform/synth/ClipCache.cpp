// The cache behind findClip: each clip asset is read and rendered once per process, by the worker
// that renders a scene's clips ahead of its frames or by a caller that cannot do without it. No
// lock is held while a clip renders, so a frame asking for a ready clip never waits on one.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/AssetGraph.h"
#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Threads.h"
#include "platform/synth/Synth.h"

namespace sw {
namespace {

struct Entry {
    Clip clip;
    // Rendered, or failed (`failed`): until then someone is rendering it.
    bool ready = false;
    bool failed = false;
};

struct Cache {
    std::mutex m;
    // An entry became ready, or a cancelled one went away.
    std::condition_variable done;
    std::condition_variable work;
    // Empty: follow the asset loader's root (which `--assets DIR` moves).
    std::string root;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries;
    // Every path ever asked for, kept for the process so the views in clips stay good.
    std::set<std::string, std::less<>> names;
    // The worker's queues, first first: clips a frame asked for, clips found ahead, and the
    // assets whose clips are still to be found.
    std::deque<std::string> urgent, found;
    std::deque<std::vector<std::string>> roots;
    int busy = 0;
    int onDemand = 0;
    bool heard = true;
    std::function<bool(const Clip&)> rendered;
    std::atomic<bool> stopping{false};
    std::thread worker;

    void stopWorker() {
        {
            std::lock_guard lock(m);
            stopping = true;
            urgent.clear();
            found.clear();
            roots.clear();
        }
        work.notify_all();
        if (worker.joinable()) worker.join();
        stopping = false;
    }
    ~Cache() { stopWorker(); }
};

Cache& cache() {
    static Cache c;
    return c;
}

std::string fileFor(const std::string& path) {
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) return path;
    return path + ".json";
}

// Reads and renders one clip; false (logged, unless cancelled) when it does not load.
bool render(const std::string& root, const std::string& path, Pcm& pcm, const std::atomic<bool>* cancel, bool measureOnly) {
    std::string rel = fileFor(path);
    std::filesystem::path file = std::filesystem::path(root) / rel;
    std::string content, why;
    if (!text::readFile(file, content, why)) {
        log::error("sound clip " + rel + ": cannot open " + file.string() + " (" + why + ")");
        return false;
    }
    nlohmann::json doc = text::parseJson(content, why, false);
    if (doc.is_discarded()) {
        log::error("sound clip " + rel + ": " + why);
        return false;
    }
    std::string error;
    if (!renderClip(doc, pcm, error, cancel, measureOnly)) {
        if (!(cancel && cancel->load())) log::error("sound clip " + rel + ": " + error);
        return false;
    }
    return true;
}

// Makes the entry for `path` on this thread (the lock held on entry and exit, not while
// rendering); null when another thread has it in hand or it is there already. A worker's render
// may be cancelled: the entry is then dropped, to be made afresh when asked for.
Entry* make(Cache& c, std::unique_lock<std::mutex>& lock, const std::string& path, bool worker) {
    auto [it, fresh] = c.entries.try_emplace(path);
    if (!fresh) return nullptr;
    it->second = std::make_unique<Entry>();
    Entry* e = it->second.get();
    e->clip.path = *c.names.insert(path).first;
    const std::string root = c.root.empty() ? assets::root().string() : c.root;
    const std::function<bool(const Clip&)> handler = c.rendered;
    const bool measureOnly = !c.heard;
    Clip made;
    made.path = e->clip.path;
    ++c.busy;
    lock.unlock();
    const bool ok = render(root, path, made.pcm, worker ? &c.stopping : nullptr, measureOnly);
    // Before the clip is ready, so no one plays it before the output has it (nor reads the
    // samples it may let go).
    if (ok && handler && handler(made)) {
        made.pcm.measuredFrames = made.pcm.frames();
        std::vector<int16_t>().swap(made.pcm.samples);
    }
    Pcm& pcm = made.pcm;
    lock.lock();
    --c.busy;
    auto again = c.entries.find(path);
    // The cache was cleared meanwhile: what was rendered is for a root no longer asked for.
    if (again == c.entries.end() || again->second.get() != e) return nullptr;
    if (!ok && worker && c.stopping) {
        c.entries.erase(again);
        c.done.notify_all();
        return nullptr;
    }
    e->clip.pcm = std::move(pcm);
    e->failed = !ok;
    e->ready = true;
    c.done.notify_all();
    return e;
}

void workerLoop(Cache& c) {
    threads::lowerPriority();
    std::unique_lock lock(c.m);
    for (;;) {
        auto idle = [&] { return c.urgent.empty() && c.found.empty() && c.roots.empty(); };
        c.work.wait(lock, [&] { return c.stopping || !idle(); });
        if (c.stopping) return;
        if (!c.urgent.empty() || !c.found.empty()) {
            std::deque<std::string>& q = c.urgent.empty() ? c.found : c.urgent;
            const std::string path = std::move(q.front());
            q.pop_front();
            make(c, lock, path, true);
            continue;
        }
        const std::vector<std::string> roots = std::move(c.roots.front());
        c.roots.pop_front();
        ++c.busy;
        lock.unlock();
        std::vector<std::string> clips = assets::reachable(roots, "Sounds/", &c.stopping);
        lock.lock();
        --c.busy;
        for (std::string& p : clips)
            if (!c.entries.count(p)) c.found.push_back(std::move(p));
    }
}

void startWorker(Cache& c) {
    if (!c.worker.joinable()) c.worker = std::thread([&c] { workerLoop(c); });
}

}  // namespace

const Clip* findClip(const std::string& path, bool wait, bool* pending) {
    Cache& c = cache();
    std::unique_lock lock(c.m);
    for (;;) {
        auto it = c.entries.find(path);
        if (it != c.entries.end() && it->second->ready) return it->second->failed ? nullptr : &it->second->clip;
        if (!wait) {
            if (pending) *pending = true;
            // Not in hand yet: first in the worker's queue.
            if (it == c.entries.end()) {
                c.urgent.push_front(path);
                startWorker(c);
                c.work.notify_one();
            }
            return nullptr;
        }
        if (it == c.entries.end()) {
            ++c.onDemand;
            Entry* e = make(c, lock, path, false);
            return e && !e->failed ? &e->clip : nullptr;
        }
        // The worker has it in hand.
        c.done.wait(lock);
    }
}

const Pcm* loadClip(const std::string& path) {
    const Clip* clip = findClip(path, true);
    return clip ? &clip->pcm : nullptr;
}

void preloadClips(std::vector<std::string> assetPaths) {
    Cache& c = cache();
    {
        std::lock_guard lock(c.m);
        c.roots.push_back(std::move(assetPaths));
        startWorker(c);
    }
    c.work.notify_one();
}

void setClipRenderedHandler(std::function<bool(const Clip&)> handler) {
    Cache& c = cache();
    std::lock_guard lock(c.m);
    c.rendered = std::move(handler);
}

std::vector<const Clip*> renderedClips() {
    Cache& c = cache();
    std::lock_guard lock(c.m);
    std::vector<const Clip*> out;
    for (const auto& [path, e] : c.entries)
        if (e->ready && !e->failed) out.push_back(&e->clip);
    return out;
}

bool clipsPending() {
    Cache& c = cache();
    std::lock_guard lock(c.m);
    return c.busy > 0 || !c.urgent.empty() || !c.found.empty() || !c.roots.empty();
}

void stopClipWorker() { cache().stopWorker(); }

int clipsRenderedOnDemand() {
    Cache& c = cache();
    std::lock_guard lock(c.m);
    return c.onDemand;
}

void setClipsHeard(bool heard) {
    Cache& c = cache();
    {
        std::lock_guard lock(c.m);
        if (c.heard == heard) return;
    }
    c.stopWorker();
    std::lock_guard lock(c.m);
    c.heard = heard;
    c.entries.clear();
}

void setClipRoot(const std::string& path) {
    Cache& c = cache();
    c.stopWorker();
    std::lock_guard lock(c.m);
    c.root = path;
    c.entries.clear();
}

std::string clipRoot() {
    Cache& c = cache();
    std::lock_guard lock(c.m);
    return c.root.empty() ? assets::root().string() : c.root;
}

void clearClipCache() {
    Cache& c = cache();
    c.stopWorker();
    std::lock_guard lock(c.m);
    c.entries.clear();
}

}  // namespace sw
