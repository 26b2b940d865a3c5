#include "framework/ScreenFader.h"

#include "framework/Timer.h"
#include "profile/CUtils.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

sw::Ref<ScreenFader> ScreenFader::instance;

namespace {
// The preference helpers' faded scene change (CUtils sits in a library below this one). A fader
// that is gone or switched off cannot run its delay, so the change then goes without a fade.
template <class Scene>
bool fadeTo(Scene scene) {
    ScreenFader* fader = ScreenFader::instance.get();
    if (!fader || !fader->isLive()) return false;
    fader->GotoScene(scene);
    return true;
}
[[maybe_unused]] const bool hooked = [] {
    CUtils::fadeToSceneByIndex = [](int index) { return fadeTo(index); };
    CUtils::fadeToSceneByName = [](const std::string& name) { return fadeTo(name); };
    return true;
}();
}  // namespace

void ScreenFader::onCreate() { instance = this; }

void ScreenFader::onEnable() {
    sw::Ref<ScreenFader> self(this);
    loadedListener_ = sw::scenes::addLoadedListener([self](const std::string&) {
        if (ScreenFader* f = self.get()) f->OnSceneLoaded();
    });
}

void ScreenFader::onDisable() {
    if (loadedListener_) sw::scenes::removeLoadedListener(loadedListener_);
    loadedListener_ = 0;
}

void ScreenFader::FadeOut(std::function<void()> onComplete) {
    if (sw::Animator* anim = getComponent<sw::Animator>()) anim->setTrigger("fade_out");
    setCover(true);
    Timer::Schedule(this, DURATION, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void ScreenFader::FadeIn(std::function<void()> onComplete) {
    if (sw::Animator* anim = getComponent<sw::Animator>()) anim->setTrigger("fade_in");
    sw::Ref<ScreenFader> self(this);
    Timer::Schedule(this, DURATION, [self, onComplete = std::move(onComplete)] {
        if (ScreenFader* f = self.get()) f->setCover(false);
        if (onComplete) onComplete();
    });
}

// An unknown scene is refused before the cover goes on, so the game stays playable where it is.
void ScreenFader::GotoScene(int sceneIndex) {
    if (sw::scenes::nameAt(sceneIndex).empty()) {
        sw::log::error("No scene at build index " + std::to_string(sceneIndex) + "; staying in this scene");
        return;
    }
    FadeOut([sceneIndex] { sw::scenes::load(sceneIndex); });
}

void ScreenFader::GotoScene(const std::string& sceneIndex) {
    if (!sw::scenes::exists(sceneIndex)) {
        sw::log::error("Scene '" + sceneIndex + "' is not in the scene table; staying in this scene");
        return;
    }
    FadeOut([sceneIndex] { sw::scenes::load(sceneIndex); });
}

void ScreenFader::OnSceneLoaded() {
    sw::Animator* anim = getComponent<sw::Animator>();
    if (anim && anim->getCurrentAnimatorStateInfo(0).isName("ScreenFader_Out")) FadeIn(nullptr);
}

void ScreenFader::setCover(bool on) {
    if (sw::ui::Image* cover = getComponent<sw::ui::Image>()) cover->setEnabled(on);
}

SW_REGISTER_COMPONENT(ScreenFader);
