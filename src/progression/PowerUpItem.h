// One entry of the power-up list: the icon, the name with its value, a cover while locked.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progression/PowerUpConfig.h"

namespace sw {

class PowerUpItem : public Component {
public:
    // Authored.
    Ref<ui::Label> txtName;
    Ref<ui::Image> imgIcon;
    // The cover shown over a locked entry.
    ObjRef panelUnlock;
    // Run time: the entry and its place on the track.
    PowerUpConfig config;
    int index = 0;

    template <class F>
    static void fields(F& f) {
        f.add("txtName", &PowerUpItem::txtName)
            .add("imgIcon", &PowerUpItem::imgIcon)
            .add("panelUnlock", &PowerUpItem::panelUnlock);
    }

    void ParseData(int index, const PowerUpConfig& config);
    // The entry's button: the review of an unlocked entry; a locked one does nothing.
    void ClickPowerup();
};

}  // namespace sw
