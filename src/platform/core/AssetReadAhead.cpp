// Reading ahead: worker threads read and parse the documents a loading scene names, breadth
// first, while the frame thread builds it from the ones it has.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/core/AssetRead.h"
#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"

namespace sw::assets {
namespace {

constexpr int kReaders = 3;

// Strings that may name a document to read: an asset path under the root, not a sprite or a
// sound (which name nothing and are never read as documents here).
bool mayName(std::string_view s) {
    return s.find('/') != std::string_view::npos && !s.starts_with('/') && s.find("..") == std::string_view::npos &&
           !s.starts_with("Sprites/") && !s.starts_with("Sounds/");
}

void collectNames(const nlohmann::json& v, std::vector<std::string>& out) {
    if (v.is_string()) {
        if (const auto& s = v.get_ref<const std::string&>(); mayName(s)) out.push_back(s);
    } else if (v.is_array() || v.is_object()) {
        for (const auto& item : v) collectNames(item, out);
    }
}

struct Ahead {
    enum class State { Queued, Reading, Ready, Taken };
    struct Item {
        State state = State::Queued;
        AssetRead read;
    };

    std::mutex m;
    std::condition_variable work, done;
    bool active = false;
    bool stopping = false;
    // Bumped at each begin and end: a read finished for an earlier session is dropped.
    uint64_t session = 0;
    uint64_t generation = 0;
    std::filesystem::path root;
    std::deque<std::string> queue;
    // Every path named in this session; references to items stay valid as the map grows.
    std::unordered_map<std::string, Item> items;
    // What a session left untaken, destroyed by a reader rather than by the frame thread.
    std::vector<std::unordered_map<std::string, Item>> leftovers;
    std::vector<std::thread> readers;

    ~Ahead() {
        {
            std::lock_guard lock(m);
            stopping = true;
        }
        work.notify_all();
        for (std::thread& t : readers) t.join();
    }

    // With the lock held.
    void enqueue(std::string path) {
        if (!active || items.count(path)) return;
        items.emplace(path, Item{});
        queue.push_back(std::move(path));
        work.notify_one();
    }

    void readerLoop() {
        std::unique_lock lock(m);
        for (;;) {
            work.wait(lock, [&] { return stopping || !queue.empty() || !leftovers.empty(); });
            if (stopping) return;
            if (!leftovers.empty()) {
                auto old = std::move(leftovers.back());
                leftovers.pop_back();
                lock.unlock();
                old.clear();
                lock.lock();
                continue;
            }
            const std::string path = std::move(queue.front());
            queue.pop_front();
            auto it = items.find(path);
            if (it == items.end() || it->second.state != State::Queued) continue;
            it->second.state = State::Reading;
            const uint64_t mine = session;
            const std::filesystem::path file = root / (path + ".json");
            lock.unlock();
            AssetRead read = readAsset(file);
            std::vector<std::string> names;
            if (read.kind == AssetRead::Kind::Parsed) collectNames(read.doc, names);
            lock.lock();
            if (session != mine) continue;
            Item& item = items.at(path);
            item.read = std::move(read);
            item.state = State::Ready;
            for (std::string& n : names) enqueue(std::move(n));
            done.notify_all();
        }
    }
};

Ahead& ahead() {
    static Ahead a;
    return a;
}

}  // namespace

AssetRead readAsset(const std::filesystem::path& file) {
    AssetRead r;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return r;
    std::string text;
    if (!text::readFile(file, text, r.why)) {
        r.kind = AssetRead::Kind::Unreadable;
        return r;
    }
    r.doc = text::parseJson(text, r.why);
    r.kind = r.doc.is_discarded() ? AssetRead::Kind::NotJson : AssetRead::Kind::Parsed;
    return r;
}

void beginReadAhead(const std::vector<std::string>& roots) {
    Ahead& a = ahead();
    std::lock_guard lock(a.m);
    while (a.readers.size() < kReaders) a.readers.emplace_back([&a] { a.readerLoop(); });
    a.active = true;
    ++a.session;
    a.generation = generation();
    a.root = root();
    for (const std::string& r : roots)
        if (!r.empty() && r.find("..") == std::string::npos) a.enqueue(r);
}

void endReadAhead() {
    Ahead& a = ahead();
    std::lock_guard lock(a.m);
    if (!a.active) return;
    a.active = false;
    ++a.session;
    a.queue.clear();
    a.leftovers.push_back(std::move(a.items));
    a.items.clear();
    a.work.notify_one();
}

std::optional<AssetRead> takeAhead(const std::string& path) {
    Ahead& a = ahead();
    std::unique_lock lock(a.m);
    if (!a.active || a.generation != generation() || a.root != root()) return std::nullopt;
    auto it = a.items.find(path);
    if (it == a.items.end()) return std::nullopt;
    Ahead::Item& item = it->second;
    if (item.state == Ahead::State::Queued || item.state == Ahead::State::Taken) {
        item.state = Ahead::State::Taken;
        return std::nullopt;
    }
    a.done.wait(lock, [&] { return item.state == Ahead::State::Ready; });
    item.state = Ahead::State::Taken;
    return std::move(item.read);
}

void followAhead(const nlohmann::json& doc) {
    Ahead& a = ahead();
    {
        std::lock_guard lock(a.m);
        if (!a.active) return;
    }
    std::vector<std::string> names;
    collectNames(doc, names);
    std::lock_guard lock(a.m);
    for (std::string& n : names) a.enqueue(std::move(n));
}

}  // namespace sw::assets
