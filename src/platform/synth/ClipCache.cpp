// The cache behind loadClip: each clip asset is read and rendered once per process.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/synth/Synth.h"

namespace sw {
namespace {

struct Cache {
    std::mutex mutex;
    // Empty: follow the asset loader's root (which `--assets DIR` moves).
    std::string root;
    // Null entries remember clips that failed, so they are reported once.
    std::map<std::string, std::unique_ptr<Pcm>> clips;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::string fileFor(const std::string& path) {
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) return path;
    return path + ".json";
}

std::unique_ptr<Pcm> load(const std::string& root, const std::string& path) {
    std::string rel = fileFor(path);
    std::filesystem::path file = std::filesystem::path(root) / rel;
    std::string content, why;
    if (!text::readFile(file, content, why)) {
        log::error("sound clip " + rel + ": cannot open " + file.string() + " (" + why + ")");
        return nullptr;
    }
    nlohmann::json doc = text::parseJson(content, why, false);
    if (doc.is_discarded()) {
        log::error("sound clip " + rel + ": " + why);
        return nullptr;
    }
    auto pcm = std::make_unique<Pcm>();
    std::string error;
    if (!renderClip(doc, *pcm, error)) {
        log::error("sound clip " + rel + ": " + error);
        return nullptr;
    }
    return pcm;
}

}  // namespace

const Pcm* loadClip(const std::string& path) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    auto it = c.clips.find(path);
    if (it == c.clips.end()) {
        std::string root = c.root.empty() ? assets::root().string() : c.root;
        it = c.clips.emplace(path, load(root, path)).first;
    }
    return it->second.get();
}

void setClipRoot(const std::string& path) {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.root = path;
    c.clips.clear();
}

std::string clipRoot() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.root.empty() ? assets::root().string() : c.root;
}

void clearClipCache() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.clips.clear();
}

}  // namespace sw
