/*
 * Scene requests go into one queue guarded by a mutex, and a single background thread takes them
 * oldest first, follows their asset references to sprites and hands those to prepareSprites. The
 * first request starts the thread, and one made after a stop starts it anew.
 */
#include "platform/render/SpritePreload.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/art/VectorArt.h"
#include "platform/core/AssetGraph.h"

namespace sw::render {
namespace {

// One finder thread works through the requests in the order the scenes made them.
struct Finder {
    std::mutex m;
    std::condition_variable wake;
    std::deque<std::pair<std::vector<std::string>, float>> requests;
    bool stopping = false;
    std::thread thread;
    // Drops the requests not yet looked at and waits for the one under way.
    void stop() {
        {
            std::lock_guard lock(m);
            stopping = true;
            requests.clear();
        }
        wake.notify_one();
        // Joined with the mutex released: the finder has to take it again to leave its wait, so
        // joining under the lock would deadlock.
        if (thread.joinable()) thread.join();
    }
    ~Finder() { stop(); }
};
Finder g_finder;

void findLoop() {
    std::unique_lock lock(g_finder.m);
    for (;;) {
        g_finder.wake.wait(lock, [] { return g_finder.stopping || !g_finder.requests.empty(); });
        // The queue is empty here only when stopping.
        if (g_finder.requests.empty()) return;
        auto [paths, scale] = std::move(g_finder.requests.front());
        g_finder.requests.pop_front();
        // Searching runs unlocked, so callers can queue more meanwhile.
        lock.unlock();
        prepareSprites(reachableSprites(paths), scale);
        lock.lock();
    }
}

}  // namespace

std::vector<std::string> reachableSprites(const std::vector<std::string>& assetPaths) {
    return assets::reachable(assetPaths, "Sprites/");
}

void preloadSprites(std::vector<std::string> assetPaths, float scale) {
    {
        std::lock_guard lock(g_finder.m);
        g_finder.requests.emplace_back(std::move(assetPaths), scale);
        g_finder.stopping = false;
        if (!g_finder.thread.joinable()) g_finder.thread = std::thread(findLoop);
    }
    g_finder.wake.notify_one();
}

void stopPreloading() { g_finder.stop(); }

}  // namespace sw::render
