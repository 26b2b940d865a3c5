/*
 * Runs one reusable message box, from its grow-in animation to being switched off. Both
 * ShowMessage overloads end in the titled one, which starts the animation, stores the message and
 * lets Init choose the buttons. OK and Yes run the callback and then close; Cancel and the close
 * button drop it. The object is deactivated only when the shrink has finished, or at once if there
 * is no panel.
 */
#include "framework/MessageBox.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "services/SoundManager.h"

namespace sw {

namespace {
void setShown(const Ref<ui::Button>& button, bool on) {
    if (ui::Button* b = button.get()) b->gameObject()->setActive(on);
}
void setText(const Ref<ui::Label>& label, const std::string& text) {
    if (ui::Label* l = label.get()) l->setText(text);
}
}  // namespace

void MessageBox::ShowMessage(const std::string& content, MESSAGETYPE type, std::function<void()> callback) {
    ShowMessage("", content, type, std::move(callback));
}

void MessageBox::ShowMessage(const std::string& title, const std::string& content, MESSAGETYPE type,
                             std::function<void()> callback) {
    OnShowMessage();
    this->title = title;
    this->content = content;
    this->type = type;
    setText(txtTitle, title);
    setText(txtContent, content);
    this->callback = std::move(callback);
    Init();
}

void MessageBox::OnShowMessage() {
    ++shows_;
    gameObject()->setLocalPosition({0, 0, 0});
    // Stops a shrink left over from the previous message; its completion would otherwise switch
    // off the box that is now being shown.
    panelTween_.cancel();
    SceneObject* body = panel.get();
    if (!body) return;
    body->setLocalScale({0, 0, 0});
    panelTween_ = tween::scale(body, {1, 1, 1}, transitionTime);
}

void MessageBox::Init() {
    switch (type) {
        case MESSAGETYPE::YES_NO:
            setShown(btnLeft, true);
            setShown(btnRight, true);
            setShown(btnOk, false);
            break;
        case MESSAGETYPE::OK:
            setShown(btnLeft, false);
            setShown(btnRight, false);
            setShown(btnOk, true);
            break;
        default: break;  // another value leaves the buttons as they are
    }
}

void MessageBox::OnClickOk() {
    // Moved out before the call because the callback may show another message here, which stores a
    // new callback in the same field. A repeated click also finds nothing left to run.
    auto cb = std::move(callback);
    callback = nullptr;
    unsigned shown = shows_;
    if (cb) cb();
    // A callback that put up the next message on this box keeps it open.
    if (shows_ == shown) OnCloseMessage();
    PlayButtonSound();
}

void MessageBox::OnClickYes() { OnClickOk(); }

void MessageBox::OnClickCancel() {
    OnCloseMessage();
    PlayButtonSound();
}

void MessageBox::OnClickCloseMessage() { OnClickCancel(); }

void MessageBox::OnCloseMessage() {
    callback = nullptr;
    panelTween_.cancel();
    SceneObject* body = panel.get();
    if (!body) {
        OnTrulyHide();
        return;
    }
    // The shrink may outlast the box, so its completion goes through a Ref and not a bare this.
    Ref<MessageBox> self(this);
    panelTween_ = tween::scale(body, {0, 0, 0}, transitionTime).setOnComplete([self] {
        if (MessageBox* box = self.get()) box->OnTrulyHide();
    });
}

void MessageBox::OnTrulyHide() { gameObject()->setActive(false); }

void MessageBox::PlayButtonSound() {
    SoundManager::PlayButtonClick();
}

}  // namespace sw
