// How the desktop ads service behaves: its mode (--ads), and the authored pacing and house
// adverts of assets/Settings/Ads.json.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace sw::ads {

enum class Mode {
    Watch,   // fills (by the fill rate), plays, the player decides
    Reward,  // always fills and pays out after the countdown by itself
    Skip,    // always fills, every video is closed before its end
    NoFill,  // every load fails
};

// "watch", "reward", "skip", "nofill"; false for anything else.
bool parseMode(std::string_view text, Mode& mode);
const char* modeName(Mode mode);

// One house advert: a knife of the collection turning over a caption.
struct HouseAdvert {
    std::string sprite;  // art path of the knife
    std::string title;
    std::string caption;
    Color glow{1.0f, 0.75f, 0.3f, 1.0f};

    template <class F>
    static void fields(F& f) {
        f.add("sprite", &HouseAdvert::sprite).add("title", &HouseAdvert::title).add("caption", &HouseAdvert::caption).add("glow", &HouseAdvert::glow);
    }
};

struct AdSettings {
    // Share of loads that fill in watch mode.
    float fillRate = 0.9f;
    // Seconds a load takes, drawn between these.
    float minLoadDelay = 0.3f;
    float maxLoadDelay = 1.5f;
    // Seconds of the video's countdown; watched to here it pays out.
    float duration = 5.0f;
    // Seconds into the video when the close button appears.
    float closeAfter = 1.0f;
    // Seconds into the video when skip mode closes it.
    float skipAfter = 2.0f;
    // Seconds the end card stays after the pay-out before the video closes by itself.
    float endCard = 1.0f;
    std::vector<HouseAdvert> adverts;
    std::string comment;

    template <class F>
    static void fields(F& f) {
        f.add("comment", &AdSettings::comment)
            .add("fillRate", &AdSettings::fillRate)
            .add("minLoadDelay", &AdSettings::minLoadDelay)
            .add("maxLoadDelay", &AdSettings::maxLoadDelay)
            .add("duration", &AdSettings::duration)
            .add("closeAfter", &AdSettings::closeAfter)
            .add("skipAfter", &AdSettings::skipAfter)
            .add("endCard", &AdSettings::endCard)
            .add("adverts", &AdSettings::adverts);
    }
};

}  // namespace sw::ads
