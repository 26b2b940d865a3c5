#include "platform/core/AssetGraph.h"

#include <deque>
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

bool isLeaf(const std::string& path) { return path.starts_with("Sprites/") || path.starts_with("Sounds/"); }

}  // namespace

std::vector<std::string> reachable(const std::vector<std::string>& roots, std::string_view folder,
                                   const std::atomic<bool>* stop) {
    std::vector<std::string> found;
    std::unordered_set<std::string> seen;
    std::deque<std::string> queue;
    for (const std::string& p : roots)
        if (seen.insert(p).second) queue.push_back(p);
    while (!queue.empty() && !(stop && stop->load())) {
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
            if (s.starts_with(folder)) found.push_back(s);
            else if (!isLeaf(s)) queue.push_back(s);
        }
    }
    return found;
}

}  // namespace sw::assets
