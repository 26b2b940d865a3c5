// The holder of the game scene's boss screens: shows the intro when the controller starts a boss
// stage, and the defeated screen when its reward step is done.
#pragma once
#include "outcome/BossDefeatedDialog.h"
#include "outcome/BossFightDialog.h"
#include "platform/core/Signal.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class BossScreens : public Component {
public:
    // Authored.
    Ref<BossFightDialog> bossFight;
    Ref<BossDefeatedDialog> bossDefeated;

    template <class F>
    static void fields(F& f) {
        f.add("bossFight", &BossScreens::bossFight).add("bossDefeated", &BossScreens::bossDefeated);
    }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    // Listens to the live controller; false while there is none yet.
    bool listen();
    Signal<>::Connection started_;
    Signal<int>::Connection defeated_;
};

}  // namespace sw
