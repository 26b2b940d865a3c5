/*
 * Decides the rectangle a window opens with and keeps it between runs in a small JSON file.
 * Loading passes the file's text to the parser, which yields a placement only if its five fields
 * pass their checks. The placing step takes that result, or nothing, with the displays present now
 * and returns the rectangle to open at. Saving turns a placement back into text and swaps it in
 * through a temporary file.
 */
#include "platform/window/Placement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/JsonText.h"

namespace sw::window {
namespace {

// Desktops span a few tens of thousands of points at most; anything past this was not written
// by the game.
constexpr int kMaxCoord = 1 << 16;
constexpr std::uintmax_t kMaxFileBytes = 4096;

const Display& firstDisplay(const std::vector<Display>& displays) {
    static const Display fallback{{0, 0, 720, 1280}, {0, 0, 720, 1280}};
    return displays.empty() ? fallback : displays.front();
}

Rect usableOf(const Display& d) { return d.usable.w > 0 && d.usable.h > 0 ? d.usable : d.bounds; }

// Both sides are tested because two negative ones would multiply to a positive area. The product
// needs long long: 65536 by 65536 does not fit an int.
long long overlap(const Rect& a, const Rect& b) {
    long long w = std::min<long long>(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    long long h = std::min<long long>(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Shrinks to the area keeping the shape (never under the minimum), then moves it inside.
Rect fitInto(Rect r, const Rect& area, const PlacementRules& rules) {
    // The leading 1.0 keeps a small window from being enlarged. A 900x1600 window in a 1920x1040
    // area gives min(1, 2.13, 0.65) = 0.65 and becomes 585x1040. Neither side may be zero here;
    // placeWindow raises both to the minimum first.
    double s = std::min({1.0, double(area.w) / r.w, double(area.h) / r.h});
    if (s < 1.0) {
        r.w = int(std::lround(r.w * s));
        r.h = int(std::lround(r.h * s));
    }
    r.w = std::max(r.w, rules.minW);
    r.h = std::max(r.h, rules.minH);
    // The outer max wins when the minimum size exceeds the area, so the left and top edges stay
    // inside and the excess runs off right and down.
    r.x = std::max(area.x, std::min(r.x, area.x + area.w - r.w));
    r.y = std::max(area.y, std::min(r.y, area.y + area.h - r.h));
    return r;
}

Rect centredIn(Rect r, const Rect& area) {
    r.x = area.x + (area.w - r.w) / 2;
    r.y = area.y + (area.h - r.h) / 2;
    return r;
}

}  // namespace

// The width follows from the height: a 1920x1040 usable area at 0.85 gives 884 high and 884 *
// 0.5625 = 497 wide, placed at 711,78.
Rect defaultRect(const std::vector<Display>& displays, const PlacementRules& rules) {
    Rect usable = usableOf(firstDisplay(displays));
    float frac = std::clamp(rules.heightFraction, 0.2f, 1.0f);
    Rect r;
    r.h = std::max(rules.minH, int(float(usable.h) * frac));
    r.w = std::max(rules.minW, int(std::lround(float(r.h) * rules.aspect)));
    return centredIn(r, usable);
}

Placement placeWindow(const std::optional<Placement>& saved, const std::vector<Display>& displays,
                      const PlacementRules& rules) {
    if (!saved) return {defaultRect(displays, rules), false};
    Rect r = saved->rect;
    r.w = std::max(r.w, rules.minW);
    r.h = std::max(r.h, rules.minH);
    // The display holding most of it, if that is at least half of it.
    const Display* home = nullptr;
    // Starting at 0 with a strict comparison leaves home null when nothing overlaps and gives a
    // tie to the earlier display.
    long long best = 0;
    for (const Display& d : displays) {
        long long a = overlap(r, d.bounds);
        if (a > best) best = a, home = &d;
    }
    if (home && 2 * best >= (long long)r.w * r.h) return {fitInto(r, usableOf(*home), rules), saved->fullscreen};
    Rect usable = usableOf(firstDisplay(displays));
    return {centredIn(fitInto(r, usable, rules), usable), saved->fullscreen};
}

std::optional<Placement> parsePlacement(std::string_view text, std::string& error) {
    error.clear();
    nlohmann::json doc = text::parseJson(text, error, false);
    if (!error.empty()) return std::nullopt;
    if (!doc.is_object()) {
        error = "not an object";
        return std::nullopt;
    }
    Placement p;
    struct Field {
        const char* key;
        int* to;
        int lo, hi;
    };
    const Field fields[] = {{"x", &p.rect.x, -kMaxCoord, kMaxCoord},
                            {"y", &p.rect.y, -kMaxCoord, kMaxCoord},
                            {"w", &p.rect.w, 1, kMaxCoord},
                            {"h", &p.rect.h, 1, kMaxCoord}};
    for (const Field& f : fields) {
        auto it = doc.find(f.key);
        if (it == doc.end() || !it->is_number_integer()) {
            error = std::string("\"") + f.key + "\" is missing or not a whole number";
            return std::nullopt;
        }
        // Read as the widest type first: a value past int must not wrap into range.
        long long v = it->is_number_unsigned()
                          ? (long long)std::min<std::uint64_t>(it->get<std::uint64_t>(), kMaxCoord + 1ull)
                          : it->get<long long>();
        // An unsigned 4294967297, which would wrap to 1 as an int, arrives here as 65537 and fails
        // the upper bound.
        if (v < f.lo || v > f.hi) {
            error = std::string("\"") + f.key + "\" is out of range";
            return std::nullopt;
        }
        *f.to = int(v);
    }
    auto fs = doc.find("fullscreen");
    if (fs == doc.end() || !fs->is_boolean()) {
        error = "\"fullscreen\" is missing or not true/false";
        return std::nullopt;
    }
    p.fullscreen = fs->get<bool>();
    return p;
}

std::string placementText(const Placement& p) {
    nlohmann::json doc = {{"x", p.rect.x}, {"y", p.rect.y}, {"w", p.rect.w}, {"h", p.rect.h},
                          {"fullscreen", p.fullscreen}};
    return doc.dump(2) + "\n";
}

std::optional<Placement> loadPlacement(const std::filesystem::path& file, std::string& error) {
    error.clear();
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling link counts as present and goes
    // on to the read instead of passing for a first run.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
    std::string text;
    if (!text::readFile(file, text, error, kMaxFileBytes)) return std::nullopt;
    return parsePlacement(text, error);
}

bool savePlacement(const std::filesystem::path& file, const Placement& p, std::string& error) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    std::string text = placementText(p);
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + tmp.string();
        return false;
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the real
    // name pointing at a file whose contents were never written.
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
              ::fsync(fileno(f)) == 0;
    // fclose stands first so that the file is closed even after a failed write, and its own
    // failure still counts.
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file, ec);
    if (!ok || ec) {
        error = "cannot write " + file.string();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace sw::window
