// The persistent apple label and the back key: a second release within 3 s quits the game.
#pragma once
#include <string>

#include "platform/core/Signal.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

namespace sw {

class GeneralFunction : public Component {
public:
    // The one live instance (the name is spelled this way).
    static Ref<GeneralFunction> intance;

    // Authored.
    // Shows the player's apple count.
    Ref<ui::Label> appleLbl;

    // Run time.
    // Game seconds when the back key last showed the press-again message.
    float EscTime = 0;
    // The canvas on the same object, or none.
    Ref<ui::Canvas> can;

    template <class F>
    static void fields(F& f) {
        f.add("appleLbl", &GeneralFunction::appleLbl);
    }

    // Seconds within which a second back-key release quits.
    static constexpr float kQuitWindow = 3.0f;
    // Seconds the press-again message stays.
    static constexpr float kMessageTime = 2.0f;

    // Binds the canvas to the scene's main camera, drawn in that camera's screen space.
    void ResetCamera();
    // Loads a scene at the end of this frame.
    void LoadSceneByName(const std::string& sceneName);
    // Loads a scene behind the screen fader.
    void LoadSceneWithLoadingScreen(const std::string& sceneName);
    // The active scene's name.
    std::string LoadedSceneName() const;

    // Writes the apple count on the label of the live instance, if there is one.
    static void ShowApples(int apples);

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    // Whether the back key has shown the message yet: a first release always shows it, however
    // soon after the start of the game it comes.
    bool escShown_ = false;
    // The profile's apple count, while this is the live instance.
    Signal<int>::Connection appleChanges_;
};

}  // namespace sw
