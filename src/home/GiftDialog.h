// The gift of apples: "+n" grows in, the apples are credited at once with a sound and a burst of
// sparkles, and the dialog closes itself 2 s later.
#pragma once
#include <any>
#include <functional>

#include "framework/BaseDialog.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/Template.h"
#include "platform/ui/Label.h"

namespace sw {

class GiftDialog : public BaseDialog {
public:
    static constexpr const char* kPath = "GUIs/Dialogs/Gift/GiftDialog";
    // Seconds a showing lasts before the dialog hides itself.
    static constexpr float kShowTime = 2.0f;

    // Authored.
    // Shows "+" and the number of apples.
    Ref<ui::Label> txt;
    // The burst played under the panel at every showing.
    TemplateRef<void> giftParticle;
    // Played when the apples are credited.
    ClipRef giftSfx;

    // Run time: the burst of the current showing, or none.
    ObjRef giftPart;

    template <class F>
    static void fields(F& f) {
        BaseDialog::fields(f);
        f.add("txt", &GiftDialog::txt).add("giftParticle", &GiftDialog::giftParticle).add("giftSfx", &GiftDialog::giftSfx);
    }

    // `data` is the number of apples to grant (an int); the callback never runs.
    void ShowDialog(std::any data, std::function<void()> callback) override;
    // Only the text grows in, from 0 to full size over transitionTime; the panel stays as it is.
    void AnimationShow() override;
    // Writes "+gift", credits the apples, plays the sound, and hides the dialog 2 s later.
    void GiftShow(int gift);
    // Removes the burst and switches the dialog off at once.
    void OnHideDialog() override;
};

}  // namespace sw
