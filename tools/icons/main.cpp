// Draws the desktop icon from the game's own vector art at the sizes desktops look for:
// <out>/<N>x<N>/apps/spinwood.png, the layout of an icon theme folder (share/icons/hicolor).
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/art/VectorArt.h"
#include "platform/core/Assets.h"

// Fontconfig keeps its caches until exit; not our leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string out, sprite = "Sprites/Icon/spinwood";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) sw::assets::setRoot(argv[++i]);
        else if (a == "--sprite" && i + 1 < argc) sprite = argv[++i];
        else if (a == "-h" || a == "--help") {
            std::printf("usage: spinwood_icons [--assets DIR] [--sprite PATH] OUT_DIR\n");
            return 0;
        } else out = a;
    }
    if (out.empty()) {
        std::fprintf(stderr, "spinwood_icons: no output folder\n");
        return 2;
    }
    const sw::SpriteData* base = sw::loadSprite(sprite);
    if (!base || base->image.width <= 0) return 1;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        // Drawn at the size itself, not shrunk from a big picture: small icons keep crisp edges.
        const sw::SpriteData* s = sw::loadSprite(sprite, float(size) / float(base->image.width));
        if (!s || s->image.width != size) {
            std::fprintf(stderr, "spinwood_icons: cannot draw %s at %d px\n", sprite.c_str(), size);
            return 1;
        }
        const std::string n = std::to_string(size);
        const fs::path dir = fs::path(out) / (n + "x" + n) / "apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!sw::writePng(s->image, dir / "spinwood.png")) return 1;
    }
    std::printf("icons drawn into %s\n", out.c_str());
    return 0;
}
