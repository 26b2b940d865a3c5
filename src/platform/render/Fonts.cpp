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

// Open fonts; closed when drawing stops or, at the latest, when the process ends.
struct OpenFonts {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    ~OpenFonts() {
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        if (TTF_WasInit()) TTF_Quit();
    }
};
OpenFonts g_fonts;
auto& g_open = g_fonts.fonts;
std::set<std::string> g_failed;

}  // namespace

TTF_Font* get(const std::string& name, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::string key = name.empty() ? "regular" : name;
    if (auto it = g_open.find({key, pixelSize}); it != g_open.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::error(std::string("SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    auto& table = files();
    auto fit = table.find(key);
    if (fit == table.end()) {
        if (g_failed.insert("name:" + key).second)
            log::warning("Settings/Fonts: no font \"" + key + "\"; using \"regular\"");
        return key == "regular" ? nullptr : get("regular", pixelSize);
    }
    TTF_Font* f = TTF_OpenFont(fit->second.c_str(), pixelSize);
    if (!f) {
        if (g_failed.insert(fit->second).second)
            log::error("font \"" + key + "\": cannot open " + fit->second + ": " + TTF_GetError());
        if (key != "regular") return get("regular", pixelSize);
        // Last resort: the packaged default, in case the setting points somewhere wrong.
        f = TTF_OpenFont(kDefaultRegular, pixelSize);
        if (!f) return nullptr;
    }
    g_open[{key, pixelSize}] = f;
    return f;
}

void closeAll() {
    for (auto& [k, f] : g_open) TTF_CloseFont(f);
    g_open.clear();
}

}  // namespace sw::render::fonts
