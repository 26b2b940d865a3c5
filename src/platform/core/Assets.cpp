/*
 * Loads JSON documents by asset path and keeps both the parsed results and the failures until
 * clearCache. json is the centre: it answers from the cache, then from remembered failures, then
 * from a document read ahead, and last from the disk; take builds on it to hand a document over.
 * The documents and failures have no lock and belong to the frame thread, while the answers of
 * exists sit behind their own mutex because another thread asks too.
 */
#include "platform/core/Assets.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/AssetRead.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

#ifndef SPINWOOD_ASSET_DIR
#define SPINWOOD_ASSET_DIR "assets"
#endif

namespace sw::assets {
namespace {
struct State {
    std::filesystem::path root = SPINWOOD_ASSET_DIR;
    std::map<std::string, std::unique_ptr<nlohmann::json>> cache;
    std::map<std::string, std::string> failures;
};
State& s() {
    static State st;
    return st;
}
}  // namespace

void setRoot(const std::filesystem::path& r) {
    // Cached entries are keyed by path without the root, so those of the old root must go with it.
    s().root = r;
    clearCache();
}
const std::filesystem::path& root() { return s().root; }

std::filesystem::path installedRoot() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    // Two parents up from the binary: /usr/bin/game gives /usr/share/spinwood/assets.
    std::filesystem::path dir = exe.parent_path().parent_path() / "share" / "spinwood" / "assets";
    if (!std::filesystem::is_directory(dir, ec)) return {};
    return dir.lexically_normal();
}

std::filesystem::path fileFor(const std::string& assetPath) { return s().root / (assetPath + ".json"); }

namespace {
// Answers of exists() until the cache is cleared: every clone of a template asks again for each
// asset it names, and a look at the disk costs a system call. The asset finder thread asks too.
struct Seen {
    std::mutex lock;
    std::unordered_map<std::string, bool> files;
};
Seen& seen() {
    static Seen s;
    return s;
}
}  // namespace

bool exists(const std::string& assetPath) {
    if (assetPath.empty() || assetPath.find("..") != std::string::npos) return false;
    Seen& known = seen();
    {
        // The lock is let go during the disk look, so two threads may both look up a new path;
        // each stores its answer.
        std::lock_guard<std::mutex> hold(known.lock);
        if (auto it = known.files.find(assetPath); it != known.files.end()) return it->second;
    }
    std::error_code ec;
    const bool there = std::filesystem::is_regular_file(fileFor(assetPath), ec);
    std::lock_guard<std::mutex> hold(known.lock);
    known.files[assetPath] = there;
    return there;
}

// The pointer stays good until clearCache or setRoot; after take the document lives as long as its
// new holder keeps it. A failure is reported again on every call, but the file is not read again.
const nlohmann::json* json(const std::string& assetPath, std::string* error) {
    auto& st = s();
    if (auto it = st.cache.find(assetPath); it != st.cache.end()) return it->second.get();
    std::string err;
    if (auto it = st.failures.find(assetPath); it != st.failures.end()) {
        err = it->second;
    } else if (assetPath.empty() || assetPath.find("..") != std::string::npos) {
        err = "bad asset path \"" + assetPath + "\"";
    } else {
        auto file = fileFor(assetPath);
        std::optional<AssetRead> ahead = takeAhead(assetPath);
        AssetRead read = ahead ? std::move(*ahead) : readAsset(file);
        // A reader thread has already queued the names of a document it read ahead, so just those
        // read here are followed. This must come before the document is moved into the cache.
        if (!ahead && read.kind == AssetRead::Kind::Parsed) followAhead(read.doc);
        if (read.kind == AssetRead::Kind::Missing) {
            err = file.string() + ": missing asset \"" + assetPath + "\"";
        } else if (read.kind != AssetRead::Kind::Parsed) {
            err = file.string() + ": " + read.why;
        } else {
            auto* p = st.cache.emplace(assetPath, std::make_unique<nlohmann::json>(std::move(read.doc))).first->second.get();
            return p;
        }
        st.failures[assetPath] = err;
    }
    if (error) *error = err;
    else log::error(err);
    return nullptr;
}

std::vector<std::string> list(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    auto base = folder.empty() ? s().root : s().root / folder;
    if (!std::filesystem::is_directory(base, ec)) return out;
    for (auto& e : std::filesystem::recursive_directory_iterator(base, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        // Relative to the root even when a folder is given, so results can go straight to json;
        // the 5 characters cut off are ".json".
        auto rel = std::filesystem::relative(e.path(), s().root, ec).generic_string();
        out.push_back(rel.substr(0, rel.size() - 5));
    }
    std::sort(out.begin(), out.end());
    return out;
}

namespace {
// Read by the preload workers too.
std::atomic<uint64_t> g_generation{1};
}

uint64_t generation() { return g_generation; }

std::unique_ptr<nlohmann::json> take(const std::string& assetPath, std::string* error) {
    // On success json leaves the document in the cache, so the find below cannot miss.
    if (!json(assetPath, error)) return nullptr;
    auto it = s().cache.find(assetPath);
    std::unique_ptr<nlohmann::json> doc = std::move(it->second);
    s().cache.erase(it);
    return doc;
}

void clearCache() {
    // takeAhead compares this count, so documents read ahead before the clear are not used after
    // it.
    ++g_generation;
    s().cache.clear();
    s().failures.clear();
    std::lock_guard<std::mutex> hold(seen().lock);
    seen().files.clear();
}

}  // namespace sw::assets
