#include "platform/render/SpritePreload.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/art/VectorArt.h"
#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"

namespace sw::render {
namespace {

void collectStrings(const nlohmann::json& v, std::vector<std::string>& out) {
    if (v.is_string()) out.push_back(v.get<std::string>());
    else if (v.is_array() || v.is_object())
        for (const auto& item : v) collectStrings(item, out);
}

bool isSprite(const std::string& path) { return path.starts_with("Sprites/"); }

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
        if (thread.joinable()) thread.join();
    }
    ~Finder() { stop(); }
};
Finder g_finder;

void findLoop() {
    std::unique_lock lock(g_finder.m);
    for (;;) {
        g_finder.wake.wait(lock, [] { return g_finder.stopping || !g_finder.requests.empty(); });
        if (g_finder.requests.empty()) return;
        auto [paths, scale] = std::move(g_finder.requests.front());
        g_finder.requests.pop_front();
        lock.unlock();
        prepareSprites(reachableSprites(paths), scale);
        lock.lock();
    }
}

}  // namespace

std::vector<std::string> reachableSprites(const std::vector<std::string>& assetPaths) {
    const std::vector<std::string> all = assets::list();
    auto known = [&all](const std::string& p) { return std::binary_search(all.begin(), all.end(), p); };
    std::vector<std::string> sprites;
    std::unordered_set<std::string> seen;
    std::deque<std::string> queue;
    for (const std::string& p : assetPaths)
        if (seen.insert(p).second) queue.push_back(p);
    while (!queue.empty()) {
        const std::string path = std::move(queue.front());
        queue.pop_front();
        // Read here rather than through the asset cache, which belongs to the frame thread.
        std::string text, error;
        if (!text::readFile(assets::fileFor(path), text, error)) continue;
        const nlohmann::json doc = text::parseJson(text, error);
        std::vector<std::string> strings;
        collectStrings(doc, strings);
        for (std::string& s : strings) {
            if (s.find('/') == std::string::npos || s.starts_with("Sounds/") || seen.count(s) || !known(s)) continue;
            seen.insert(s);
            if (isSprite(s)) sprites.push_back(s);
            else queue.push_back(s);
        }
    }
    return sprites;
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
