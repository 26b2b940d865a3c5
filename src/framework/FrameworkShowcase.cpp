/*
 * Opens sample message boxes and toasts and reloads the scene, each from its own method. The
 * question box can also open by itself at start.
 */
#include "framework/FrameworkShowcase.h"

#include "framework/GUIManager.h"
#include "framework/Toast.h"
#include "platform/ui/Actions.h"
#include "profile/CUtils.h"

namespace sw {

void FrameworkShowcase::onStart() {
    if (askOnStart) ShowQuestionBox();
}

void FrameworkShowcase::ShowOkBox() {
    GUIManager::Instance()->ShowMessageBox("GIFT", "You found 50 apples under the old oak!", MESSAGETYPE::OK, nullptr);
}

void FrameworkShowcase::ShowQuestionBox() {
    // The toast is looked up when the answer arrives, not when the box opens, so the callback
    // captures nothing and copes with a missing toast.
    GUIManager::Instance()->ShowMessageBox("UNLOCK", "Spend 250 apples on the Hunter's Knife?", MESSAGETYPE::YES_NO, [] {
        if (Toast* toast = Toast::instance.get()) toast->ShowMessage("Opps! Don't have enough apples", 1.5f);
    });
}

void FrameworkShowcase::PostToasts() {
    Toast* toast = Toast::instance.get();
    if (!toast) return;
    // Two messages are posted back to back, the second without waiting for the first.
    toast->ShowMessage("It's already unlocked!", 1.5f);
    toast->ShowMessage("Ad is not available now, please wait..", 1.5f);
}

void FrameworkShowcase::FadeAndReload() { CUtils::ReloadScene(true); }

}  // namespace sw
