// Sprite documents: reading (with "extends"), rasterising into an image, and the cache by path.
#include "platform/art/VectorArt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/art/VectorArtDrawing.h"
#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace sw {
namespace {

using namespace art::drawing;
using art::Rgba;

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

std::unordered_map<std::string, std::unique_ptr<SpriteData>>& cache() {
    static std::unordered_map<std::string, std::unique_ptr<SpriteData>> c;
    return c;
}

// The cache holds the sprites of one asset root; a change of root (tests, --assets) empties it.
void forgetOtherRoot() {
    static std::filesystem::path cachedRoot;
    if (cachedRoot == assets::root()) return;
    cachedRoot = assets::root();
    cache().clear();
}

bool readJson(const std::filesystem::path& file, json& out, std::string& error) {
    std::string content, why;
    if (!text::readFile(file, content, why)) {
        error = "cannot open " + file.string() + " (" + why + ")";
        return false;
    }
    out = text::parseJson(content, why);
    if (out.is_discarded()) {
        error = why + ": " + file.string();
        return false;
    }
    return true;
}

// "extends": a base drawing whose keys this one overrides; palettes merge, so a variant can
// recolour a base by naming only the colours it changes.
json resolveExtends(const json& doc, int depth) {
    const json* base = member(doc, "extends");
    if (!base) return doc;
    if (!base->is_string()) fail("extends", "expected a sprite path");
    if (depth > 8) fail("extends", "chain too long");
    json parent;
    std::string err;
    if (!readJson(assets::fileFor(base->get<std::string>()), parent, err)) fail("extends", err);
    if (!parent.is_object()) fail("extends", "base is not an object");
    json merged = resolveExtends(parent, depth + 1);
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

void rasterize(const json& input, SpriteData& out, double scale, std::string* fallback) {
    if (!input.is_object()) fail("document", "expected a JSON object");
    json doc = resolveExtends(input, 0);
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
    if (member(doc, "layersAbove") && !member(input, "extends")) fail("layersAbove", "only allowed with \"extends\"");
    const json* layers = member(doc, "layers");
    if (!layers || !layers->is_array()) fail("layers", "missing (a list of layers)");

    Context::PatternBudget patterns{kMaxPatternPixels * ctx.scale * ctx.scale, {}};
    ctx.patterns = &patterns;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ctx.width, ctx.height);
    cairo_t* cr = cairo_create(surf);
    cairo_scale(cr, ctx.scale, ctx.scale);
    try {
        for (size_t i = 0; i < layers->size(); ++i) drawLayer(cr, (*layers)[i], index("layers", i), ctx, 0);
    } catch (...) {
        cairo_destroy(cr);
        cairo_surface_destroy(surf);
        throw;
    }
    cairo_destroy(cr);
    cairo_surface_flush(surf);
    data.image.width = ctx.width;
    data.image.height = ctx.height;
    data.image.rgba.resize(size_t(ctx.width) * ctx.height * 4);
    const unsigned char* src = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < ctx.height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
        for (int x = 0; x < ctx.width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint8_t* o = data.image.at(x, y);
            auto un = [a](uint32_t c) { return uint8_t(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
            o[0] = un((p >> 16) & 255);
            o[1] = un((p >> 8) & 255);
            o[2] = un(p & 255);
            o[3] = uint8_t(a);
        }
    }
    cairo_surface_destroy(surf);
    out = std::move(data);
    if (fallback) *fallback = patterns.overrun;
}

}  // namespace

bool rasterizeSprite(const nlohmann::json& doc, SpriteData& out, std::string& error, float scale,
                     std::string* fallback) {
    try {
        rasterize(doc, out, scale, fallback);
        return true;
    } catch (const BadField& bad) {
        error = bad.message;
    } catch (const std::exception& e) {
        error = std::string("unexpected: ") + e.what();
    }
    out = SpriteData{};
    return false;
}

const SpriteData* loadSprite(const std::string& path) { return loadSprite(path, 1.0f); }

const SpriteData* loadSprite(const std::string& path, float scale) {
    std::lock_guard lock(cacheMutex());
    forgetOtherRoot();
    // The plain copy is looked up by its path as it stands, so a drawn frame builds no key.
    if (scale == 1.0f)
        if (auto it = cache().find(path); it != cache().end()) return it->second.get();
    const std::string key = scale == 1.0f ? path : path + "@" + std::to_string(scale);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second.get();
    std::filesystem::path file = assets::fileFor(path);
    json doc;
    std::string error;
    auto sprite = std::make_unique<SpriteData>();
    std::string fallback;
    if (!readJson(file, doc, error) || !rasterizeSprite(doc, *sprite, error, scale, &fallback)) {
        // A broken sprite is reported once, by its plain copy.
        if (scale == 1.0f) log::error("sprite \"" + path + "\" (" + file.string() + "): " + error);
        sprite.reset();
    } else if (scale == 1.0f && !fallback.empty()) {
        log::error("sprite \"" + path + "\" (" + file.string() + "): " + fallback);
    }
    const SpriteData* result = sprite.get();
    cache().emplace(key, std::move(sprite));
    return result;
}

void clearSpriteCache() {
    std::lock_guard lock(cacheMutex());
    cache().clear();
}

}  // namespace sw
