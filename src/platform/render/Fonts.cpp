#include "platform/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace sw::render::fonts {
namespace {

// The DejaVu fonts of Debian's fonts-dejavu-core, used when the settings asset is missing.
const char* const kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::map<std::string, std::string>& files() {
    static std::map<std::string, std::string> f;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        std::string err;
        const auto* doc = assets::json("Settings/Fonts", &err);
        if (doc && doc->is_object() && doc->contains("fonts") && (*doc)["fonts"].is_object()) {
            for (auto& [k, v] : (*doc)["fonts"].items())
                if (v.is_string()) f[k] = v.get<std::string>();
                else log::error("Settings/Fonts: fonts." + k + ": expected a file path");
        } else {
            log::error("Settings/Fonts: " + (err.empty() ? std::string("expected an object \"fonts\"") : err) +
                       "; using the DejaVu fonts");
        }
        f.try_emplace("regular", kDefaultRegular);
        f.try_emplace("bold", kDefaultBold);
    }
    return f;
}

struct OpenFont {
    TTF_Font* font = nullptr;
    int64_t lastUsed = 0;  // the drawn frame that last asked for it
};

struct TrialFont {
    TTF_Font* font = nullptr;
    int size = 0;
    int64_t lastUsed = 0;
};

// Open fonts; closed when unused for a while, when drawing stops or, at the latest, when the
// process ends.
struct OpenFonts {
    std::map<std::pair<std::string, int>, OpenFont> fonts;
    // Measuring fonts by name (see `trial`), apart from the fonts of each size.
    std::map<std::string, TrialFont> trial;
    ~OpenFonts() {
        for (auto& [k, f] : fonts) TTF_CloseFont(f.font);
        for (auto& [k, t] : trial) TTF_CloseFont(t.font);
        if (TTF_WasInit()) TTF_Quit();
    }
};
OpenFonts g_fonts;
auto& g_open = g_fonts.fonts;
auto& g_trial = g_fonts.trial;
std::set<std::string> g_failed;

int64_t g_frame = 0;
int64_t g_nextTrim = 0;

// Whether the settings name a font `key`; warns once of a name they do not.
bool known(const std::string& key) {
    if (files().count(key)) return true;
    if (g_failed.insert("name:" + key).second) log::warning("Settings/Fonts: no font \"" + key + "\"; using \"regular\"");
    return false;
}

}  // namespace

TTF_Font* get(const std::string& name, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::string key = name.empty() ? "regular" : name;
    if (auto it = g_open.find({key, pixelSize}); it != g_open.end()) {
        it->second.lastUsed = g_frame;
        return it->second.font;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::error(std::string("SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    auto& table = files();
    auto fit = table.find(key);
    if (fit == table.end()) return known(key) || key == "regular" ? nullptr : get("regular", pixelSize);
    TTF_Font* f = TTF_OpenFont(fit->second.c_str(), pixelSize);
    if (!f) {
        if (g_failed.insert(fit->second).second)
            log::error("font \"" + key + "\": cannot open " + fit->second + ": " + TTF_GetError());
        if (key != "regular") return get("regular", pixelSize);
        // Last resort: the packaged default, in case the setting points somewhere wrong.
        f = TTF_OpenFont(kDefaultRegular, pixelSize);
        if (!f) return nullptr;
    }
    g_open[{key, pixelSize}] = OpenFont{f, g_frame};
    return f;
}

TTF_Font* trial(const std::string& name, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    std::string key = name.empty() ? "regular" : name;
    if (!known(key)) key = "regular";
    auto it = g_trial.find(key);
    if (it == g_trial.end()) {
        // Opened as `get` opens it (fallbacks included), then moved out of the table of sizes;
        // a size open there already, or a fallback, is only lent.
        if (g_open.count({key, pixelSize})) return get(key, pixelSize);
        TTF_Font* f = get(key, pixelSize);
        auto opened = g_open.find({key, pixelSize});
        if (!f || opened == g_open.end() || opened->second.font != f) return f;
        g_open.erase(opened);
        it = g_trial.emplace(key, TrialFont{f, pixelSize, g_frame}).first;
    }
    TrialFont& t = it->second;
    t.lastUsed = g_frame;
    // TTF_SetFontSize sets the size as opening at it does (metrics, glyph cache, shaping).
    if (t.size != pixelSize && TTF_SetFontSize(t.font, pixelSize) == 0) t.size = pixelSize;
    return t.size == pixelSize ? t.font : get(key, pixelSize);
}

void closeAll() {
    for (auto& [k, f] : g_open) TTF_CloseFont(f.font);
    g_open.clear();
    for (auto& [k, t] : g_trial) TTF_CloseFont(t.font);
    g_trial.clear();
}

void endFrame() {
    ++g_frame;
    std::erase_if(g_trial, [](auto& e) {
        if (g_frame - e.second.lastUsed <= kFontIdleFrames) return false;
        TTF_CloseFont(e.second.font);
        return true;
    });
    while (g_open.size() > kFontsKept) {
        auto oldest = std::min_element(g_open.begin(), g_open.end(),
                                       [](auto& a, auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        if (g_frame - oldest->second.lastUsed <= kFontIdleFrames) break;
        TTF_CloseFont(oldest->second.font);
        g_open.erase(oldest);
    }
    if (g_frame < g_nextTrim) return;
    g_nextTrim = g_frame + kFontKeepFrames / 8;
    std::erase_if(g_open, [](auto& e) {
        if (g_frame - e.second.lastUsed <= kFontKeepFrames) return false;
        TTF_CloseFont(e.second.font);
        return true;
    });
}

size_t openCount() { return g_open.size() + g_trial.size(); }

}  // namespace sw::render::fonts
