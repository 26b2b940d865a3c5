/*
 * Shows one message at a time: ShowMessage queues it, ShowOldestToast takes the front entry if
 * nothing is showing, and timers then drive Hide and CompleteHiding, which calls ShowOldestToast
 * again for the next one. isShowing guards this loop until the slide-out has ended. Timer
 * callbacks hold a Ref and check it before use.
 */
#include "framework/Toast.h"

#include "framework/Timer.h"
#include "platform/anim/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Label.h"

namespace sw {

Ref<Toast> Toast::instance;

void Toast::onCreate() {
    instance = this;
    SetEnabled(false);
}

void Toast::SetEnabled(bool enabled) {
    // A copy: switching a child on may run its creation step, which may add objects.
    auto children = gameObject()->children();
    for (SceneObject* child : children) child->setActive(enabled);
}

void Toast::ShowMessage(const std::string& msg, float time) {
    queue.push_back({msg, time});
    ShowOldestToast();
}

void Toast::ShowOldestToast() {
    if (queue.empty() || isShowing) return;
    // Copied out, because pop_front destroys the entry that front() refers to.
    AToast next = queue.front();
    queue.pop_front();
    Show(next);
}

void Toast::Show(const AToast& aToast) {
    SetMessage(aToast.msg);
    SetEnabled(true);
    setShowParameter(true);
    Ref<Toast> self(this);
    Timer::Schedule(this, aToast.time, [self] {
        if (Toast* t = self.get()) t->Hide();
    });
    isShowing = true;
}

void Toast::SetMessage(const std::string& msg) {
    ui::RectTransform* message = messageTransform.get();
    ui::Label* label = message ? message->getComponent<ui::Label>() : nullptr;
    if (label) label->setText(msg);
    Ref<Toast> self(this);
    Timer::Schedule(this, 0, [self] {
        Toast* t = self.get();
        if (!t) return;
        ui::RectTransform* bg = t->backgroundTransform.get();
        ui::RectTransform* msgRect = t->messageTransform.get();
        ui::Label* text = msgRect ? msgRect->getComponent<ui::Label>() : nullptr;
        // Only the width changes: a preferred width of 200 gives a background of 230.
        if (bg && text) bg->setSize({text->preferredWidth() + kBackgroundPadding, bg->height()});
    });
}

void Toast::Hide() {
    setShowParameter(false);
    Ref<Toast> self(this);
    Timer::Schedule(this, kSlideOutTime, [self] {
        if (Toast* t = self.get()) t->CompleteHiding();
    });
}

void Toast::CompleteHiding() {
    SetEnabled(false);
    // Cleared before the next call, which would otherwise return at its isShowing check and leave
    // the queue waiting.
    isShowing = false;
    ShowOldestToast();
}

void Toast::setShowParameter(bool on) {
    if (Animator* anim = getComponent<Animator>()) anim->setBool("show", on);
}

}  // namespace sw
