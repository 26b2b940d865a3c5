// The display settings of assets/Settings/Display.json: window, pacing, headless output, layers.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sw::render {

struct DisplaySettings {
    std::string title = "Spinwood";
    // The first window is this fraction of the display's usable height (keeping the aspect).
    float windowHeightFraction = 0.85f;
    // Present on the display's refresh; the frame loop still paces to the target frame rate.
    bool vsync = false;
    Color barColor{0, 0, 0, 1};
    // Headless frames are drawn this many times larger and averaged down to 720 x 1280, which
    // smooths the edges of turned sprites (1 = drawn at the design size).
    int headlessSupersample = 2;
    // Sorting layers in drawing order (DrawList.h).
    std::vector<std::string> sortingLayers{"Background", "Default", "Foreground", "Effects"};

    template <class F> static void fields(F& f) {
        f.add("title", &DisplaySettings::title)
            .add("windowHeightFraction", &DisplaySettings::windowHeightFraction)
            .add("vsync", &DisplaySettings::vsync)
            .add("barColor", &DisplaySettings::barColor)
            .add("headlessSupersample", &DisplaySettings::headlessSupersample)
            .add("sortingLayers", &DisplaySettings::sortingLayers);
    }
};

// The settings asset, or the defaults above (with an error line) when it is missing or broken.
const DisplaySettings& displaySettings();

}  // namespace sw::render
