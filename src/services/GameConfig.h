// The ad unit identifiers and the pacing of the rewarded videos, authored on the framework holder.
#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

struct AdUnitIds {
    // The rewarded-video unit this build loads.
    std::string androidRewarded;
    // The other mobile platform's unit; not read by this build.
    std::string iosRewarded;

    template <class F>
    static void fields(F& f) {
        f.add("androidRewarded", &AdUnitIds::androidRewarded).add("iosRewarded", &AdUnitIds::iosRewarded);
    }
};

class GameConfig : public Component {
public:
    // The last created configuration.
    static Ref<GameConfig> instance;

    AdUnitIds unitIds;
    // Least seconds between two rewarded videos, for every consumer of the action "rewarded_video".
    int rewardedVideoPeriod = 0;

    static void fields(Fields<GameConfig>& f);

protected:
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace sw
