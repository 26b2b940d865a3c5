// The full-screen cover that hides scene changes: fades out, loads, fades back in.
#pragma once
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "profile/CUtils.h"

namespace sw {

class ScreenFader : public Component {
public:
    // The last created fader.
    static Ref<ScreenFader> instance;

    // Seconds of each fade.
    static constexpr float DURATION = 0.37f;

    // Fires "fade_out", shows the cover; onComplete runs DURATION later.
    void FadeOut(std::function<void()> onComplete);
    // Fires "fade_in"; DURATION later hides the cover, then runs onComplete.
    void FadeIn(std::function<void()> onComplete);
    // Fades out, then loads the scene at once.
    void GotoScene(int sceneIndex);
    void GotoScene(const std::string& sceneIndex);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    void OnSceneLoaded();
    void setCover(bool on);
    int loadedListener_ = 0;
    // The preference helpers' faded scene changes.
    Signal<CUtils::FadeRequest&>::Connection fadeRequests_;
};

}  // namespace sw
