// One row of the challenge list: the challenge's picture, title and next level, and its play button.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace sw {

struct ChallengeConfig;

class ChallengeItem : public Component {
public:
    // Authored.
    Ref<ui::Label> txtTitle;
    Ref<ui::Label> txtStage;
    Ref<ui::Image> bg;
    Ref<ui::Image> icon;
    // Run time: the row's challenge.
    int id = 0;

    template <class F>
    static void fields(F& f) {
        f.add("txtTitle", &ChallengeItem::txtTitle)
            .add("txtStage", &ChallengeItem::txtStage)
            .add("bg", &ChallengeItem::bg)
            .add("icon", &ChallengeItem::icon);
    }

    void ParseData(const ChallengeConfig& config);
    // The play button: the button sound, then the challenge's next level.
    void OnClickPlayChallenge();
};

}  // namespace sw
