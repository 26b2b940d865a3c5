// Plays an authored animation controller on its object: states by name, triggers and booleans.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimProperty.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

// The state a layer is in, as read by the game ("ScreenFader_Out").
struct AnimatorStateInfo {
    std::string name;
    // Time in the state as a fraction of its length; above 1 after loops or while holding.
    float normalizedTime = 0;
    float length = 0;  // seconds
    bool loop = false;
    bool isName(const std::string& state) const { return !name.empty() && name == state; }
};

class Animator : public Component {
public:
    // Authored.
    ControllerRef controller;
    // Replaces the first layer's default state (a fader that starts covered: "ScreenFader_Out").
    std::string startState;
    float speed = 1.0f;
    // Runs on unscaled time (animations that go on while the game is slowed or paused).
    bool unscaledTime = false;

    template <class F>
    static void fields(F& f) {
        f.add("controller", &Animator::controller)
            .add("startState", &Animator::startState)
            .add("speed", &Animator::speed)
            .add("unscaledTime", &Animator::unscaledTime);
    }

    // Enters `state` at once from `normalizedTime` of it; layer -1 is the first layer that has it.
    // An unknown state logs one warning and changes nothing.
    void play(const std::string& state, int layer = -1, float normalizedTime = 0);
    // Triggers stay set until a transition uses them or resetTrigger.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    // Empty name when the layer does not exist or the controller did not load.
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    int layerCount() const;

    // One step of `dt` seconds: state time, at most one transition per layer, then the pose.
    // The frame loop calls it through onUpdate; tests may call it directly.
    void advance(float dt);
    // Takes the objects' present pose as the rest pose (after code moved an animated object).
    void rebind();
    // Binds to the objects now rather than at the first step, for an animator made in the middle
    // of play: its first step then builds nothing.
    void prepare() { ready(); }

protected:
    void onStart() override;
    void onUpdate() override;

private:
    struct LayerRun {
        int state = 0;
        float time = 0;                          // seconds in the state, at the state's speed
        std::vector<std::vector<int>> channels;  // per state, per track: pose channel
        std::vector<int> used;                   // every channel any state of the layer keys
        // The state and its time (after looping or holding) at the last apply, and the numbers
        // its tracks keyed then: a state held at its end keys the same again.
        int appliedState = -1;
        float appliedAt = 0;
        std::vector<float> keyed;
    };
    bool ready();
    void bind();
    void enter(size_t layer, int state, float normalizedTime);
    void applyLayer(size_t layer);
    bool holds(const anim::Layer& layer, const LayerRun& run, const anim::Transition& t) const;
    bool knownParameter(const std::string& name, anim::ParamKind kind);
    void warnOnce(const std::string& message);

    const anim::ControllerData* data_ = nullptr;
    std::string boundPath_;
    bool bound_ = false;
    anim::Pose pose_;
    std::vector<LayerRun> layers_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::set<std::string> warned_;
};

}  // namespace sw
