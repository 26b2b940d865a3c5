#include "framework/ScreenFader.h"

#include "framework/Timer.h"
#include "profile/CUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

namespace sw {

Ref<ScreenFader> ScreenFader::instance;

namespace {
// A fader that is gone or switched off cannot run its delay, so the change then goes without a fade.
template <class Scene>
bool fadeTo(Scene scene) {
    ScreenFader* fader = ScreenFader::instance.get();
    if (!fader || !fader->isLive()) return false;
    fader->GotoScene(scene);
    return true;
}
}  // namespace

void ScreenFader::onCreate() {
    instance = this;
    // Whichever fader hears the request first hands it to the last created one.
    fadeRequests_ = CUtils::fadeRequested.connect([](CUtils::FadeRequest& request) {
        if (!request.taken) request.taken = std::visit([](const auto& scene) { return fadeTo(scene); }, request.scene);
    });
}

void ScreenFader::onEnable() {
    Ref<ScreenFader> self(this);
    loadedListener_ = scenes::addLoadedListener([self](const std::string&) {
        if (ScreenFader* f = self.get()) f->OnSceneLoaded();
    });
}

void ScreenFader::onDisable() {
    if (loadedListener_) scenes::removeLoadedListener(loadedListener_);
    loadedListener_ = 0;
}

void ScreenFader::FadeOut(std::function<void()> onComplete) {
    if (Animator* anim = getComponent<Animator>()) anim->setTrigger("fade_out");
    setCover(true);
    Timer::Schedule(this, DURATION, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
    if (Animator* anim = getComponent<Animator>()) anim->setTrigger("fade_in");
    Ref<ScreenFader> self(this);
    Timer::Schedule(this, DURATION, [self, onComplete = std::move(onComplete)] {
        if (ScreenFader* f = self.get()) f->setCover(false);
        if (onComplete) onComplete();
    });
}

// An unknown scene is refused before the cover goes on, so the game stays playable where it is.
void ScreenFader::GotoScene(int sceneIndex) {
    if (scenes::nameAt(sceneIndex).empty()) {
        log::error("No scene at build index " + std::to_string(sceneIndex) + "; staying in this scene");
        return;
    }
    FadeOut([sceneIndex] { scenes::load(sceneIndex); });
}

void ScreenFader::GotoScene(const std::string& sceneIndex) {
    if (!scenes::exists(sceneIndex)) {
        log::error("Scene '" + sceneIndex + "' is not in the scene table; staying in this scene");
        return;
    }
    FadeOut([sceneIndex] { scenes::load(sceneIndex); });
}

void ScreenFader::OnSceneLoaded() {
    Animator* anim = getComponent<Animator>();
    if (anim && anim->getCurrentAnimatorStateInfo(0).isName("ScreenFader_Out")) FadeIn(nullptr);
}

void ScreenFader::setCover(bool on) {
    if (ui::Image* cover = getComponent<ui::Image>()) cover->setEnabled(on);
}

}  // namespace sw
