// The column of knife icons on the play screen: knives still to throw and knives spent.
#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Template.h"

namespace sw {

class KnifeCounter : public Component {
public:
    // One knife icon (an image).
    TemplateRef<> knifeIcon;
    // A knife still to be thrown / already thrown.
    Color activeColor;
    Color deactiveColor;

    // The counter of the current game scene.
    static Ref<KnifeCounter> intance;
    std::vector<ObjRef> iconList;

    static void fields(Fields<KnifeCounter>& f);

    // `totalKnife` fresh icons in activeColor.
    void setUpCounter(int totalKnife);
    // The first `val` icons spent.
    void setHitedKnife(int val);

protected:
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace sw
