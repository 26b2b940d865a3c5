#include "platform/core/AssetGraph.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"

namespace sw::assets {
namespace {

void collectStrings(const nlohmann::json& v, std::vector<std::string>& out) {
    if (v.is_string()) out.push_back(v.get<std::string>());
    else if (v.is_array() || v.is_object())
        for (const auto& item : v) collectStrings(item, out);
}

bool isLeaf(std::string_view path) { return path.starts_with("Sprites/") || path.starts_with("Sounds/"); }

// The sprite and the sound preloads walk the same scene at the same time when it loads: one walk,
// kept until the assets are reloaded, serves both.
struct Walk {
    uint64_t generation;
    std::vector<std::string> roots;
    std::vector<std::string> leaves;
};
std::mutex g_walksMutex;
std::vector<Walk> g_walks;

// Every sprite and sound named from the roots, breadth first; false when stopped part way.
bool walk(const std::vector<std::string>& roots, const std::atomic<bool>* stop, std::vector<std::string>& leaves) {
    std::unordered_set<std::string> seen;
    std::deque<std::string> queue;
    for (const std::string& p : roots)
        if (seen.insert(p).second) queue.push_back(p);
    while (!queue.empty()) {
        if (stop && stop->load()) return false;
        const std::string path = std::move(queue.front());
        queue.pop_front();
        std::string text, error;
        if (!text::readFile(fileFor(path), text, error)) continue;
        const nlohmann::json doc = text::parseJson(text, error);
        std::vector<std::string> strings;
        collectStrings(doc, strings);
        for (std::string& s : strings) {
            // Each string is looked up once, by the file it would name (listing the whole tree
            // would cost more than a scene's lookups).
            if (s.find('/') == std::string::npos || s.starts_with('/') || !seen.insert(s).second || !exists(s)) continue;
            if (isLeaf(s)) leaves.push_back(std::move(s));
            else queue.push_back(std::move(s));
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> reachable(const std::vector<std::string>& roots, std::string_view folder,
                                   const std::atomic<bool>* stop) {
    std::vector<std::string> leaves;
    {
        // Held through the walk, so a second asker waits for the first walk rather than repeating it.
        std::lock_guard lock(g_walksMutex);
        const uint64_t now = generation();
        std::erase_if(g_walks, [now](const Walk& w) { return w.generation != now; });
        auto kept = std::find_if(g_walks.begin(), g_walks.end(), [&](const Walk& w) { return w.roots == roots; });
        if (kept != g_walks.end()) leaves = kept->leaves;
        else if (walk(roots, stop, leaves)) g_walks.push_back({now, roots, leaves});
    }
    std::erase_if(leaves, [folder](const std::string& s) { return !s.starts_with(folder); });
    return leaves;
}

}  // namespace sw::assets
