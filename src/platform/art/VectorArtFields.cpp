// Field readers and colours of sprite documents.
#include "platform/art/VectorArtDrawing.h"

#include <cctype>
#include <cmath>

namespace sw::art::drawing {

namespace {

// Turns JSON fields into checked numbers, strings, points and colours for the drawing code. The
// number, point and colour readers that take a key look it up, then pass the value to the overload
// that checks it. A failed check throws BadField with the field's full path, so a reader that
// returns has a usable value. Nothing is kept between calls.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // std::tolower is undefined for negative values, which bytes above 127 become where char is
    // signed.
    c = char(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Writes out only on success; on false the caller's colour is untouched.
bool parseHex(const std::string& s, Rgba& out) {
    if (s.empty() || s[0] != '#') return false;
    std::string h = s.substr(1);
    if (h.size() == 3 || h.size() == 4) {
        std::string wide;
        // Doubles each digit of the short forms: "#f80" becomes "ff8800".
        for (char c : h) wide += std::string(2, c);
        h = wide;
    }
    if (h.size() != 6 && h.size() != 8) return false;
    // Alpha starts opaque, since six digits fill only the first three entries.
    int v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < h.size() / 2; ++i) {
        int hi = hexDigit(h[i * 2]), lo = hexDigit(h[i * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        v[i] = hi * 16 + lo;
    }
    out = {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
    return true;
}

}  // namespace

double number(const json& v, const std::string& where) {
    if (!v.is_number()) fail(where, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) fail(where, "expected a finite number");
    return d;
}

double number(const json& obj, const std::string& path, const char* key) {
    // member also gives null when obj is not an object, so that case is reported as a missing
    // field.
    const json* v = member(obj, key);
    if (!v) fail(join(path, key), "missing (a number)");
    return number(*v, join(path, key));
}

// The fallback covers only an absent key; an explicit null or a wrong type still fails.
double number(const json& obj, const std::string& path, const char* key, double fallback) {
    const json* v = member(obj, key);
    return v ? number(*v, join(path, key)) : fallback;
}

std::string text(const json& obj, const std::string& path, const char* key, const char* fallback) {
    const json* v = member(obj, key);
    if (!v) {
        // A null fallback marks the field as required, and must not reach the std::string
        // conversion below.
        if (!fallback) fail(join(path, key), "missing (a string)");
        return fallback;
    }
    if (!v->is_string()) fail(join(path, key), "expected a string");
    return v->get<std::string>();
}

Vec2 point(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2) fail(where, "expected [x, y]");
    return {number(v[0], index(where, 0)), number(v[1], index(where, 1))};
}

Vec2 point(const json& obj, const std::string& path, const char* key, std::optional<Vec2> fallback) {
    const json* v = member(obj, key);
    if (!v) {
        if (!fallback) fail(join(path, key), "missing ([x, y])");
        return *fallback;
    }
    return point(*v, join(path, key));
}

Rgba color(const json& v, const std::string& where, const Context& ctx) {
    if (!v.is_string()) fail(where, "expected a colour \"#rrggbb\", \"#rrggbbaa\" or \"$name\"");
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '$') {
        // Palette keys are stored without the "$", and hold finished colours, so one lookup is
        // enough.
        auto it = ctx.palette.find(s.substr(1));
        if (it == ctx.palette.end()) fail(where, "unknown palette colour \"" + s + "\"");
        return it->second;
    }
    Rgba c;
    if (!parseHex(s, c)) fail(where, "bad colour \"" + s + "\" (expected \"#rrggbb\" or \"#rrggbbaa\")");
    return c;
}

Rgba color(const json& obj, const std::string& path, const char* key, const Context& ctx, std::optional<Rgba> fallback) {
    const json* v = member(obj, key);
    if (!v) {
        if (!fallback) fail(join(path, key), "missing (a colour)");
        return *fallback;
    }
    return color(*v, join(path, key), ctx);
}

}  // namespace sw::art::drawing
