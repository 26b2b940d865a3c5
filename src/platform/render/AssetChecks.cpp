/*
 * Loads one asset, looks for faults in it and appends each as a line starting with the asset's
 * path. A file that can't be loaded, rasterised or parsed ends its check at once, since the later
 * tests need its data. After that, faults are collected together, so one run reports them all. The
 * registration at the end ties each checker to a path prefix.
 */
#include "platform/render/AssetChecks.h"

#include <algorithm>

#include "platform/art/VectorArt.h"
#include "platform/core/Assets.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/AssetCheck.h"

namespace sw::render {
namespace {

// Alpha above which an edge texel counts as drawing that the picture's border cuts off.
constexpr uint8_t kCutOffAlpha = 200;

bool startsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

// Base drawings ("_log") are only extended, never drawn on their own.
bool isBase(const std::string& assetPath) {
    // Looks at the first character of the file name: in "Sprites/Items/_log" the last slash is at
    // 13, so index 14 is compared with "_". Without a slash the name starts at 0.
    auto slash = assetPath.rfind('/');
    return assetPath.compare(slash == std::string::npos ? 0 : slash + 1, 1, "_") == 0;
}

}  // namespace

bool checkSprite(const std::string& path, std::vector<std::string>& errors) {
    std::string err;
    const auto* doc = assets::json(path, &err);
    if (!doc) {
        errors.push_back(err);
        return false;
    }
    SpriteData sd;
    std::string fallback;
    if (!rasterizeSprite(*doc, sd, err, 1.0f, &fallback)) {
        errors.push_back(path + ": " + err);
        return false;
    }
    bool ok = true;
    // Records a fault without returning, so the tests below still run; ok turns false and stays
    // so.
    auto fail = [&](const std::string& m) {
        errors.push_back(path + ": " + m);
        ok = false;
    };
    // Rasterising can succeed and still leave a message here; that counts as a failure too.
    if (!fallback.empty()) fail(fallback);
    const Image& img = sd.image;
    bool any = false;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4; the scan
    // stops at the first pixel that isn't fully transparent.
    for (size_t i = 3; i < img.rgba.size() && !any; i += 4) any = img.rgba[i] != 0;
    if (!any) fail("draws nothing (every pixel is transparent)");
    if (sd.pivotX < 0 || sd.pivotX > 1 || sd.pivotY < 0 || sd.pivotY > 1) fail("pivot: outside the picture");
    if (sd.border) {
        const SliceBorder& b = *sd.border;
        if (b.left < 0 || b.right < 0 || b.top < 0 || b.bottom < 0 || b.left + b.right > img.width ||
            b.top + b.bottom > img.height)
            fail("border: larger than the picture");
    }
    if (any && !sd.border && !startsWith(path, "Sprites/Backgrounds/") && !isBase(path)) {
        // Opaque texels along each edge: top, bottom, left, right.
        int edge[4] = {0, 0, 0, 0};
        for (int x = 0; x < img.width; ++x) {
            edge[0] += img.at(x, 0)[3] > kCutOffAlpha;
            edge[1] += img.at(x, img.height - 1)[3] > kCutOffAlpha;
        }
        for (int y = 0; y < img.height; ++y) {
            edge[2] += img.at(0, y)[3] > kCutOffAlpha;
            edge[3] += img.at(img.width - 1, y)[3] > kCutOffAlpha;
        }
        const int cut = edge[0] + edge[1] + edge[2] + edge[3];
        // Opaque all round is a full-bleed picture (a strip, a tile) drawn so on purpose; a few
        // pixels are a tip grazing the edge. Anything between is drawing cut off.
        const int perimeter = 2 * (img.width + img.height);
        // A 100 x 100 picture has a perimeter of 400, so the lower limit is max(8, 4) = 8 and the
        // upper one 360: 9 to 359 opaque texels fail, 8 or 360 pass. Corner texels are counted
        // once in a row and once in a column, so a fully opaque edge gives exactly the perimeter.
        if (cut > std::max(8, perimeter / 100) && cut < perimeter * 9 / 10) {
            static const char* const names[4] = {"top", "bottom", "left", "right"};
            std::string where;
            for (int i = 0; i < 4; ++i)
                if (edge[i]) where += (where.empty() ? "" : ", ") + std::string(names[i]) + " " + std::to_string(edge[i]);
            fail("opaque drawing is cut off at the picture's edge (pixels: " + where +
                 "); enlarge \"size\" or move the drawing in");
        }
    }
    return ok;
}

bool checkEmitter(const std::string& path, std::vector<std::string>& errors) {
    std::string err;
    const auto* doc = assets::json(path, &err);
    if (!doc) {
        errors.push_back(err);
        return false;
    }
    ParticleEmitter e;
    if (!fromJson(*doc, e, err, path)) {
        errors.push_back(path + ": " + err);
        return false;
    }
    auto problems = e.check();
    for (auto& p : problems) errors.push_back(path + ": " + p);
    return problems.empty();
}

void registerAssetChecks() {
    static bool done = false;
    if (done) return;
    done = true;
    assetcheck::add("Sprites/", checkSprite);
    assetcheck::add("Particles/", checkEmitter);
}

}  // namespace sw::render
