// The modal message box: a title, a text, and one OK button or a Yes/Cancel pair.
#pragma once
#include <functional>
#include <string>

#include "framework/MESSAGETYPE.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace sw {

class MessageBox : public Component {
public:
    // Authored.
    // The visible body, scaled by the show and hide animations.
    ObjRef panel;
    Ref<ui::Label> txtTitle;
    Ref<ui::Label> txtContent;
    Ref<ui::Button> btnOk;
    // The Yes/Cancel pair; which of them answers Yes is the template's click binding
    // (OnClickYes or OnClickCancel).
    Ref<ui::Button> btnLeft;
    Ref<ui::Button> btnRight;
    // Seconds.
    float transitionTime = 0.3f;

    // Run time.
    std::string title;
    std::string content;
    MESSAGETYPE type = MESSAGETYPE::OK;
    // Runs on OK or Yes.
    std::function<void()> callback;

    template <class F>
    static void fields(F& f) {
        f.add("panel", &MessageBox::panel)
            .add("txtTitle", &MessageBox::txtTitle)
            .add("txtContent", &MessageBox::txtContent)
            .add("btnOk", &MessageBox::btnOk)
            .add("btnLeft", &MessageBox::btnLeft)
            .add("btnRight", &MessageBox::btnRight)
            .add("transitionTime", &MessageBox::transitionTime);
    }

    void ShowMessage(const std::string& content, MESSAGETYPE type, std::function<void()> callback);
    void ShowMessage(const std::string& title, const std::string& content, MESSAGETYPE type,
                     std::function<void()> callback);

    // Button handlers.
    void OnClickOk();
    void OnClickYes();
    void OnClickCancel();
    void OnClickCloseMessage();

    // Grows the panel in.
    void OnShowMessage();
    // Shows the buttons of `type`.
    void Init();
    // Forgets the callback and shrinks the panel away; then OnTrulyHide.
    void OnCloseMessage();
    // Deactivates the box; the dialog manager keeps it for the next message.
    void OnTrulyHide();

private:
    void PlayButtonSound();
    TweenHandle panelTween_;
    unsigned shows_ = 0;
};

}  // namespace sw
