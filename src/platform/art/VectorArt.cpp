// Sprite documents: reading (with "extends"), rasterising into an image, and the cache by path.
#include "platform/art/VectorArt.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <lz4.h>
#include <lz4hc.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/art/VectorArtDrawing.h"
#include "platform/core/Assets.h"
#include "platform/core/Threads.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace sw {
namespace {

using namespace art::drawing;
using art::Rgba;

// One cached drawing: filled in by whichever thread asked first, awaited by the others, so a
// sprite being drawn on a worker holds up only the threads that need that sprite.
struct Entry {
    std::unique_ptr<SpriteData> data;  // null: the sprite does not load
    // Drawn ahead: the pixels, packed (data->image.rgba is then empty until they are asked for).
    std::vector<char> packed;
    bool ready = false;
    bool dense = false;  // packed again the hard way (repackOne), or not to be
    size_t bytes = 0;  // bytes held for the background queue's budget
};

struct Job {
    std::string path;
    float scale = 1;
    bool urgent = false;
};

// Set while the workers are being stopped: a drawing in hand gives up at its next layer.
std::atomic<bool> g_cancel{false};
struct Cancelled {};

struct Cache {
    std::mutex m;
    std::condition_variable done;
    // Keys: the path (scale 1) or "path@scale". Entries are shared so a worker finishing one
    // after clearSpriteCache writes into its own copy, not freed memory.
    std::unordered_map<std::string, std::shared_ptr<Entry>> entries;
    // Shapes by path as it stands, so the many per-frame size questions build no key.
    std::unordered_map<std::string, std::shared_ptr<Entry>> shapes;
    std::unordered_set<std::string> reported;
    // Keys queued, and keys handed over by takeSprite (not drawn ahead again for the same taker).
    std::unordered_set<std::string> queued, taken;
    std::filesystem::path root;
    // The background queue: drawn first in, first out by the workers.
    std::deque<Job> jobs;
    std::condition_variable work;
    size_t queuedBytes = 0;  // pixels drawn ahead and not yet taken
    int busy = 0;
    int largeInHand = 0;  // drawings of kLargeDrawing or more being drawn on the workers
    bool stopping = false;
    std::vector<std::thread> workers;

    ~Cache() { stopWorkers(); }

    void stopWorkers() {
        {
            std::lock_guard lock(m);
            stopping = true;
            jobs.clear();
            queued.clear();
        }
        g_cancel = true;
        work.notify_all();
        for (std::thread& t : workers) t.join();
        workers.clear();
        g_cancel = false;
        std::lock_guard lock(m);
        stopping = false;
    }
};

Cache& cache() {
    static Cache c;
    return c;
}

// Counts the times the cache forgot its sprites.
std::atomic<uint64_t> g_forgotten{0};

// The cache holds the sprites of one asset root; a change of root (tests, --assets) empties it.
void forgetOtherRoot(Cache& c) {
    if (c.root == assets::root()) return;
    ++g_forgotten;
    c.root = assets::root();
    c.entries.clear();
    c.shapes.clear();
    c.reported.clear();
    c.taken.clear();
}

// A drawing's key in the cache: the path alone at its own scale.
std::string keyFor(const std::string& path, float scale) {
    return scale == 1.0f ? path : path + "@" + std::to_string(scale);
}

// Drawings of at least this many pixel bytes (a picture of 512 x 512) take turns on the workers:
// each holds its canvas, the passes of its groups and effects and its packing at once, and two
// at a time would add their peaks.
constexpr size_t kLargeDrawing = size_t(1) << 20;

// The room a drawing is first packed into: this fraction of its pixels' bytes.
constexpr size_t kPackRoomDivisor = 4;

// A drawing made ahead waits with its pixels packed: vector art is mostly flat fills and clear
// margins, which pack to a sixth or less, and unpacking is quick enough for the frame that takes
// it (about 1 ms for a full-screen picture). Empty when packing would not help.
std::vector<char> pack(std::vector<uint8_t>& rgba) {
    if (rgba.empty() || rgba.size() > size_t(LZ4_MAX_INPUT_SIZE)) return {};
    const auto into = [&rgba](std::vector<char>& out) {
        return out.empty() ? 0 : LZ4_compress_default(reinterpret_cast<const char*>(rgba.data()), out.data(), int(rgba.size()), int(out.size()));
    };
    // Room for a quarter first, which nearly every drawing packs into, so the picture and room
    // for a second one are not held at once; the full bound only when that is not enough.
    std::vector<char> out(rgba.size() / kPackRoomDivisor);
    int n = into(out);
    if (n <= 0) {
        out = {};
        out.resize(size_t(LZ4_compressBound(int(rgba.size()))));
        n = into(out);
    }
    if (n <= 0 || size_t(n) >= rgba.size()) return {};
    out.resize(size_t(n));
    out.shrink_to_fit();
    std::vector<uint8_t>().swap(rgba);
    return out;
}

// Packing for a drawing that has waited: LZ4's high-compression mode packs vector art about a
// fifth smaller than the quick mode, unpacks as fast, but packs some ten times slower, so it is
// left for a worker with nothing else to do. Into at most `room` bytes; empty when it does not fit.
constexpr int kDenseLevel = 4;
// Repacking unpacks the picture for a moment: the few larger ones (a full-screen background) are
// left as they are, so the moment costs at most this many bytes.
constexpr size_t kDenseMaxBytes = size_t(1) << 20;
std::vector<char> packDense(const std::vector<uint8_t>& rgba, size_t room) {
    if (rgba.empty() || rgba.size() > size_t(LZ4_MAX_INPUT_SIZE) || room == 0) return {};
    std::vector<char> out(room);
    const int n = LZ4_compress_HC(reinterpret_cast<const char*>(rgba.data()), out.data(), int(rgba.size()), int(out.size()),
                                  kDenseLevel);
    if (n <= 0) return {};
    out.resize(size_t(n));
    out.shrink_to_fit();
    return out;
}

// The packed pixels back into the image (whose size the entry kept).
bool unpack(const std::vector<char>& packed, Image& image) {
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    return unpackPixels(packed, image.rgba.data(), image.rgba.size());
}

// Unpacks an entry's pixels in place for a caller that reads them where they are.
void unpackInPlace(Entry& e) {
    if (e.packed.empty() || !e.data) return;
    if (!unpack(e.packed, e.data->image)) e.data.reset();
    std::vector<char>().swap(e.packed);
}

// A shape needs none of the layers: with `shapeOnly` they are read as empty lists, which is all
// the shape checks of them (their drawing is checked when the sprite is rasterised).
bool readJson(const std::filesystem::path& file, json& out, std::string& error, bool shapeOnly) {
    std::string content, why;
    if (!text::readFile(file, content, why)) {
        error = "cannot open " + file.string() + " (" + why + ")";
        return false;
    }
    out = shapeOnly ? text::parseJsonHollow(content, why, {"layers", "layersAbove"}) : text::parseJson(content, why);
    if (out.is_discarded()) {
        error = why + ": " + file.string();
        return false;
    }
    return true;
}

// "extends": a base drawing whose keys this one overrides; palettes merge, so a variant can
// recolour a base by naming only the colours it changes.
json resolveExtends(const json& doc, int depth, bool shapeOnly) {
    const json* base = member(doc, "extends");
    if (!base) return doc;
    if (!base->is_string()) fail("extends", "expected a sprite path");
    if (depth > 8) fail("extends", "chain too long");
    json parent;
    std::string err;
    if (!readJson(assets::fileFor(base->get<std::string>()), parent, err, shapeOnly)) fail("extends", err);
    if (!parent.is_object()) fail("extends", "base is not an object");
    json merged = resolveExtends(parent, depth + 1, shapeOnly);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "extends") continue;
        if (it.key() == "layersAbove" && it->is_array() && merged.contains("layers") && merged["layers"].is_array()) {
            for (const json& layer : *it) merged["layers"].push_back(layer);
            continue;
        }
        if (it.key() == "palette" && it->is_object() && merged.contains("palette") && merged["palette"].is_object()) {
            for (auto p = it->begin(); p != it->end(); ++p) merged["palette"][p.key()] = *p;
        } else {
            merged[it.key()] = *it;
        }
    }
    merged.erase("extends");
    return merged;
}

// With shapeOnly nothing is drawn: out describes the sprite at `scale` without its pixels, and only
// the document's own fields are checked (a bad layer shows when the sprite is rasterised).
void rasterize(const json& input, SpriteData& out, double scale, bool shapeOnly, bool cancellable,
               std::string* fallback) {
    if (!input.is_object()) fail("document", "expected a JSON object");
    json doc = resolveExtends(input, 0, shapeOnly);
    Context ctx;
    Vec2 size = point(doc, "", "size");
    if (size.x < 1 || size.y < 1 || size.x > kMaxCanvas || size.y > kMaxCanvas)
        fail("size", "expected 1.." + std::to_string(kMaxCanvas) + " pixels each way");
    ctx.scale = std::clamp(scale, 0.1, double(kMaxCanvas) / std::max(size.x, size.y));
    ctx.width = std::max(1, int(std::lround(size.x * ctx.scale)));
    ctx.height = std::max(1, int(std::lround(size.y * ctx.scale)));
    double seed = number(doc, "", "seed", 0);
    if (seed < 0 || seed > 4294967295.0) fail("seed", "expected 0..4294967295");
    ctx.seedOffset = uint32_t(seed);
    if (const json* pal = member(doc, "palette")) {
        if (!pal->is_object()) fail("palette", "expected {\"name\": \"#rrggbb\"}");
        // Palette colours may not refer to each other; read them as plain hex.
        Context plain;
        for (auto it = pal->begin(); it != pal->end(); ++it) ctx.palette[it.key()] = color(*it, "palette." + it.key(), plain);
    }
    SpriteData data;
    data.pixelsPerUnit = float(number(doc, "", "pixelsPerUnit", 100));
    if (data.pixelsPerUnit <= 0) fail("pixelsPerUnit", "must be positive");
    data.pixelsPerUnit *= float(ctx.scale);
    Vec2 pivot = point(doc, "", "pivot", Vec2{0.5, 0.5});
    data.pivotX = float(pivot.x);
    data.pivotY = float(pivot.y);
    if (const json* b = member(doc, "border")) {
        if (!b->is_array() || b->size() != 4) fail("border", "expected [left, top, right, bottom]");
        SliceBorder sb;
        int* f[4] = {&sb.left, &sb.top, &sb.right, &sb.bottom};
        for (size_t i = 0; i < 4; ++i) {
            double v = number((*b)[i], index("border", i));
            if (v < 0) fail(index("border", i), "must not be negative");
            // Checked before the conversion, which is undefined past an int.
            if (v > kMaxCanvas) fail("border", "larger than the canvas");
            *f[i] = int(v);
        }
        if (sb.left + sb.right > int(size.x) || sb.top + sb.bottom > int(size.y)) fail("border", "larger than the canvas");
        for (int* v : f) *v = int(std::lround(*v * ctx.scale));
        data.border = sb;
    }
    if (member(doc, "maxScale")) {
        data.maxScale = float(number(doc, "", "maxScale"));
        if (!(data.maxScale >= 0.5f && data.maxScale <= 4.0f)) fail("maxScale", "expected 0.5..4");
    }
    if (member(doc, "layersAbove") && !member(input, "extends")) fail("layersAbove", "only allowed with \"extends\"");
    const json* layers = member(doc, "layers");
    if (!layers || !layers->is_array()) fail("layers", "missing (a list of layers)");

    if (shapeOnly) {
        data.image.width = ctx.width;
        data.image.height = ctx.height;
        out = std::move(data);
        return;
    }
    Context::PatternBudget patterns{kMaxPatternPixels * ctx.scale * ctx.scale, {}};
    ctx.patterns = &patterns;
    Context::LayerBudget layerBudget{kMaxLayerDraws, kMaxPassPixels * ctx.scale * ctx.scale};
    ctx.layers = &layerBudget;
    // cairo draws straight into the picture's own bytes, which are then turned into straight RGBA
    // in place, so a drawing never holds cairo's canvas and the picture at once. Cleared first,
    // as a canvas of cairo's own starts.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, ctx.width);
    std::vector<uint8_t>& px = data.image.rgba;
    px.assign(size_t(stride) * size_t(ctx.height), 0);
    cairo_surface_t* surf = cairo_image_surface_create_for_data(px.data(), CAIRO_FORMAT_ARGB32, ctx.width, ctx.height, stride);
    cairo_t* cr = cairo_create(surf);
    // cairo takes a canvas it made itself as clear and draws the first layers onto it by its
    // quicker rules (with their own rounding); clearing ours through it marks it the same.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, ctx.scale, ctx.scale);
    try {
        for (size_t i = 0; i < layers->size(); ++i) {
            if (cancellable && g_cancel) throw Cancelled{};
            drawLayer(cr, (*layers)[i], index("layers", i), ctx, 0);
        }
    } catch (...) {
        cairo_destroy(cr);
        cairo_surface_destroy(surf);
        throw;
    }
    cairo_destroy(cr);
    cairo_surface_flush(surf);
    cairo_surface_destroy(surf);
    data.image.width = ctx.width;
    data.image.height = ctx.height;
    // Native-endian premultiplied ARGB words to straight RGBA bytes; each pixel lands at or before
    // where it was read (rows close up when the stride is wider), so going forward is safe.
    for (int y = 0; y < ctx.height; ++y)
        for (int x = 0; x < ctx.width; ++x) {
            uint32_t p;
            std::memcpy(&p, px.data() + size_t(y) * size_t(stride) + size_t(x) * 4, sizeof p);
            uint32_t a = p >> 24;
            uint8_t* o = data.image.at(x, y);
            auto un = [a](uint32_t c) { return uint8_t(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            o[0] = un((p >> 16) & 255);
            o[1] = un((p >> 8) & 255);
            o[2] = un(p & 255);
            o[3] = uint8_t(a);
        }
    px.resize(size_t(ctx.width) * size_t(ctx.height) * 4);
    out = std::move(data);
    if (fallback) *fallback = patterns.overrun;
}

bool drawSprite(const json& doc, SpriteData& out, std::string& error, float scale, bool shapeOnly,
                bool cancellable = false, std::string* fallback = nullptr) {
    try {
        rasterize(doc, out, scale, shapeOnly, cancellable, fallback);
        return true;
    } catch (const BadField& bad) {
        error = bad.message;
    } catch (const std::exception& e) {
        error = std::string("unexpected: ") + e.what();
    }
    out = SpriteData{};
    return false;
}

// Reads and draws one sprite; null when it does not load, logged once per path.
std::unique_ptr<SpriteData> make(Cache& c, const std::string& path, float scale, bool shapeOnly, bool cancellable) {
    std::filesystem::path file = assets::fileFor(path);
    json doc;
    std::string error;
    auto sprite = std::make_unique<SpriteData>();
    std::string fallback;
    bool drawn = readJson(file, doc, error, shapeOnly) && drawSprite(doc, *sprite, error, scale, shapeOnly, cancellable, &fallback);
    if (drawn && fallback.empty()) return sprite;
    std::lock_guard lock(c.m);
    if (c.reported.insert(path).second)
        log::error("sprite \"" + path + "\" (" + file.string() + "): " + (drawn ? fallback : error));
    return drawn ? std::move(sprite) : nullptr;
}

// The cached sprite under `key`, made on this thread unless another is making it (then awaited).
// A worker's drawing may be cancelled: it is then forgotten, to be drawn afresh when asked for.
const SpriteData* cached(const std::string& key, const std::string& path, float scale, bool shapeOnly,
                         bool worker = false) {
    Cache& c = cache();
    std::unique_lock lock(c.m);
    forgetOtherRoot(c);
    auto& map = shapeOnly ? c.shapes : c.entries;
    if (auto found = map.find(key); found != map.end() && found->second->ready) {
        unpackInPlace(*found->second);
        return found->second->data.get();
    }
    auto [it, fresh] = map.try_emplace(key);
    if (!fresh) {
        std::shared_ptr<Entry> e = it->second;
        c.done.wait(lock, [&] { return e->ready; });
        unpackInPlace(*e);
        return e->data.get();
    }
    std::shared_ptr<Entry> e = it->second = std::make_shared<Entry>();
    lock.unlock();
    std::unique_ptr<SpriteData> data;
    bool cancelled = false;
    std::vector<char> packed;
    try {
        data = make(c, path, scale, shapeOnly, worker);
        if (worker && data) packed = pack(data->image.rgba);
    } catch (const Cancelled&) {
        cancelled = true;
    }
    lock.lock();
    if (cancelled)
        if (auto again = map.find(key); again != map.end() && again->second == e) map.erase(again);
    e->data = std::move(data);
    e->packed = std::move(packed);
    e->ready = true;
    c.done.notify_all();
    return e->data.get();
}

// Packs one drawing waiting ahead the hard way, outside the lock; false when none is left. What
// waits once the queue is done is mostly what nothing has asked for yet (screens not shown,
// preloaded scenes), held for as long as the process runs.
bool repackOne(Cache& c, std::unique_lock<std::mutex>& lock) {
    std::string key;
    std::shared_ptr<Entry> e;
    for (auto& [k, v] : c.entries)
        if (v->ready && v->data && !v->packed.empty() && v->bytes > 0 && !v->dense) {
            key = k;
            e = v;
            break;
        }
    if (!e) return false;
    e->dense = true;
    Image image;
    image.width = e->data->image.width;
    image.height = e->data->image.height;
    if (size_t(image.width) * size_t(image.height) * 4 > kDenseMaxBytes) return true;
    const std::vector<char> quick = e->packed;
    lock.unlock();
    std::vector<char> dense;
    if (unpack(quick, image)) dense = packDense(image.rgba, quick.size() - 1);
    std::vector<uint8_t>().swap(image.rgba);
    lock.lock();
    // Taken, loaded, or the cache emptied meanwhile: the entry is no longer the one waiting.
    auto it = c.entries.find(key);
    if (dense.empty() || dense.size() >= quick.size() || it == c.entries.end() || it->second != e || !e->data ||
        e->packed.size() != quick.size())
        return true;
    c.queuedBytes -= std::min(c.queuedBytes, e->bytes);
    e->packed = std::move(dense);
    e->bytes = e->data->image.rgba.size() + e->packed.size();
    c.queuedBytes += e->bytes;
    return true;
}

void workerLoop(Cache& c) {
    threads::lowerPriority();
    std::unique_lock lock(c.m);
    for (;;) {
        c.work.wait(lock, [&] { return c.stopping || !c.jobs.empty(); });
        if (c.stopping) return;
        Job job = std::move(c.jobs.front());
        c.jobs.pop_front();
        const std::string key = keyFor(job.path, job.scale);
        c.queued.erase(key);
        // Drawing far ahead stops at the budget; what is skipped is drawn when first asked for.
        if (c.entries.count(key) || (!job.urgent && c.queuedBytes >= kPrepareBudget)) continue;
        ++c.busy;
        lock.unlock();
        const SpriteData* shape = spriteShape(job.path);
        const bool large = shape && double(shape->image.width) * double(shape->image.height) * job.scale * job.scale * 4 >=
                                        double(kLargeDrawing);
        lock.lock();
        if (large) {
            c.work.wait(lock, [&] { return c.stopping || c.largeInHand == 0; });
            if (c.stopping) {
                --c.busy;
                return;
            }
            ++c.largeInHand;
        }
        lock.unlock();
        const SpriteData* s = cached(key, job.path, job.scale, false, true);
        lock.lock();
        if (large) {
            --c.largeInHand;
            c.work.notify_all();
        }
        --c.busy;
        if (s) {
            auto it = c.entries.find(key);
            if (it != c.entries.end() && it->second->data.get() == s) {
                it->second->bytes = s->image.rgba.size() + it->second->packed.size();
                c.queuedBytes += it->second->bytes;
            }
        }
        c.done.notify_all();
        if (!c.jobs.empty() || c.busy != 0) continue;
        // The queue is done: the drawings left waiting are packed harder while no job comes.
        ++c.busy;
        while (c.jobs.empty() && c.busy == 1 && !c.stopping && repackOne(c, lock)) {
        }
        --c.busy;
        c.done.notify_all();
#ifdef __GLIBC__
        // The drawings' working buffers (canvas, pixels, packing) were freed into this thread's
        // arena; once the queue is done, its free pages go back to the system instead of staying.
        if (c.jobs.empty() && c.busy == 0) {
            lock.unlock();
            malloc_trim(0);
            lock.lock();
        }
#endif
    }
}

}  // namespace

bool rasterizeSprite(const nlohmann::json& doc, SpriteData& out, std::string& error, float scale,
                     std::string* fallback) {
    return drawSprite(doc, out, error, scale, false, false, fallback);
}

const SpriteData* loadSprite(const std::string& path) { return cached(path, path, 1.0f, false); }

const SpriteData* loadSprite(const std::string& path, float scale) { return cached(keyFor(path, scale), path, scale, false); }

const SpriteData* spriteShape(const std::string& path) { return cached(path, path, 1.0f, true); }

void prepareSprites(const std::vector<std::string>& paths, float scale, bool urgent) {
    Cache& c = cache();
    {
        std::lock_guard lock(c.m);
        forgetOtherRoot(c);
        for (const std::string& p : paths) {
            if (!urgent && c.queuedBytes >= kPrepareBudget) break;
            const std::string key = keyFor(p, scale);
            if (c.entries.count(key) || c.queued.count(key) || (!urgent && c.taken.count(key))) continue;
            c.queued.insert(key);
            if (urgent) c.jobs.push_front({p, scale, true});
            else c.jobs.push_back({p, scale, false});
        }
        if (c.workers.empty() && !c.jobs.empty()) {
            const unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 2u);
            for (unsigned i = 0; i < n; ++i) c.workers.emplace_back([&c] { workerLoop(c); });
        }
    }
    c.work.notify_all();
}

void prepareAgain(const std::string& path, float scale) {
    {
        Cache& c = cache();
        std::lock_guard lock(c.m);
        c.taken.erase(keyFor(path, scale));
        // A coarser drawing of it still waiting goes: the finer one stands in for it, no blurrier,
        // while it is drawn afresh, so a sprite let go at several scales waits once, not each time.
        for (float k : kSpriteScales) {
            if (k >= scale) break;
            auto it = c.entries.find(keyFor(path, k));
            if (it == c.entries.end() || !it->second->ready || !it->second->data || it->second->packed.empty()) continue;
            c.queuedBytes -= std::min(c.queuedBytes, it->second->bytes);
            c.entries.erase(it);
        }
    }
    prepareSprites({path}, scale);
}

bool spriteReadyAtSomeScale(const std::string& path) {
    for (float s : kSpriteScales)
        if (spriteReady(path, s)) return true;
    return false;
}

bool spriteReady(const std::string& path, float scale) {
    Cache& c = cache();
    std::lock_guard lock(c.m);
    forgetOtherRoot(c);
    auto it = c.entries.find(keyFor(path, scale));
    return it != c.entries.end() && it->second->ready && it->second->data;
}

size_t spritesHeldAhead() {
    Cache& c = cache();
    std::lock_guard lock(c.m);
    return c.queuedBytes;
}

int largeDrawingsInHand() {
    Cache& c = cache();
    std::lock_guard lock(c.m);
    return c.largeInHand;
}

bool spritesPending() {
    Cache& c = cache();
    std::lock_guard lock(c.m);
    return !c.jobs.empty() || c.busy > 0;
}

bool unpackPixels(const std::vector<char>& packed, uint8_t* out, size_t bytes) {
    if (packed.empty() || bytes > size_t(std::numeric_limits<int>::max())) return false;
    const int n = LZ4_decompress_safe(packed.data(), reinterpret_cast<char*>(out), int(packed.size()), int(bytes));
    return n >= 0 && size_t(n) == bytes;
}

std::unique_ptr<SpriteData> takeSprite(const std::string& path, float scale) {
    std::vector<char> packed;
    std::unique_ptr<SpriteData> data = takeSpritePacked(path, scale, packed);
    if (data && !packed.empty() && !unpack(packed, data->image)) {
        log::error("sprite \"" + path + "\": its drawing made ahead did not unpack");
        return nullptr;
    }
    return data;
}

std::unique_ptr<SpriteData> takeSpritePacked(const std::string& path, float scale, std::vector<char>& packed) {
    Cache& c = cache();
    std::unique_ptr<SpriteData> data;
    packed.clear();
    {
        std::lock_guard lock(c.m);
        auto it = c.entries.find(keyFor(path, scale));
        if (it == c.entries.end() || !it->second->ready || !it->second->data) return nullptr;
        c.queuedBytes -= std::min(c.queuedBytes, it->second->bytes);
        data = std::move(it->second->data);
        packed = std::move(it->second->packed);
        c.taken.insert(it->first);
        c.entries.erase(it);
    }
    return data;
}

void stopSpriteWorkers() { cache().stopWorkers(); }

uint64_t spriteCacheGeneration() {
    // Both counters only grow, so their sum changes whenever either does; a new root always
    // bumps the asset generation, before this cache has noticed it.
    return g_forgotten + assets::generation();
}

void clearSpriteCache() {
    Cache& c = cache();
    std::lock_guard lock(c.m);
    ++g_forgotten;
    c.entries.clear();
    c.shapes.clear();
    c.reported.clear();
    c.jobs.clear();
    c.queued.clear();
    c.taken.clear();
    c.queuedBytes = 0;
}

}  // namespace sw
