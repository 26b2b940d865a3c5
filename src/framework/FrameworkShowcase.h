// The framework's sample scene: buttons that open the message box, post toasts and fade the scene.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class FrameworkShowcase : public Component {
public:
    // Authored: open the Yes/Cancel box when the scene starts (for screenshots).
    bool askOnStart = true;

    template <class F>
    static void fields(F& f) {
        f.add("askOnStart", &FrameworkShowcase::askOnStart);
    }

    // Button handlers.
    void ShowOkBox();
    void ShowQuestionBox();
    void PostToasts();
    void FadeAndReload();

protected:
    void onStart() override;
};

}  // namespace sw
