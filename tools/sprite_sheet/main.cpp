// Renders every sprite under <assets>/Sprites into one labelled PNG contact sheet.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/art/ContactSheet.h"
#include "platform/art/VectorArt.h"
#include "platform/core/Assets.h"

// Fontconfig keeps its caches until exit; not our leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string out = "sprites.png";
    std::string filter;
    int columns = 6, cell = 200;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            sw::assets::setRoot(argv[++i]);
        } else if (a == "--filter" && i + 1 < argc) {
            filter = argv[++i];
        } else if (a == "--columns" && i + 1 < argc) {
            // atoi returns 0 for text that is no number, which the lower bound turns into one
            // column.
            columns = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--cell" && i + 1 < argc) {
            cell = std::max(32, std::atoi(argv[++i]));
        } else if (a == "-h" || a == "--help") {
            std::printf("usage: sprite_sheet [--assets DIR] [--filter TEXT] [--columns N] [--cell PX] [OUT.png]\n");
            return 0;
        } else {
            out = a;
        }
    }
    // Read only after the options are parsed, since --assets moves the root.
    fs::path root = sw::assets::root() / "Sprites";
    std::vector<std::string> paths;
    std::error_code ec;
    // The error code form ends the walk on a failure instead of throwing, so a missing folder
    // simply yields no paths.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Builds the name loadSprite takes: Sprites/Icon/spinwood.json under the root becomes
        // Sprites/Icon/spinwood, with forward slashes on every platform. The filter is matched
        // against this whole name, folders included.
        std::string rel = fs::relative(it->path(), sw::assets::root()).replace_extension().generic_string();
        if (filter.empty() || rel.find(filter) != std::string::npos) paths.push_back(rel);
    }
    std::sort(paths.begin(), paths.end());
    std::vector<sw::ContactEntry> entries;
    int failed = 0;
    for (const std::string& p : paths) {
        const sw::SpriteData* s = sw::loadSprite(p);
        if (!s) ++failed;
        // A sprite that failed to load still gets an entry, with a null pointer, so the printed
        // total includes it. The label drops the "Sprites/" that each path starts with.
        entries.push_back({p.substr(std::string("Sprites/").size()), s});
    }
    if (!sw::writeContactSheet(entries, out, columns, cell)) return 1;
    std::printf("%zu sprites (%d broken) -> %s\n", entries.size(), failed, out.c_str());
    // 2 means the sheet was written but some sprites failed to load; 1 means there is no finished
    // sheet.
    return failed ? 2 : 0;
}
