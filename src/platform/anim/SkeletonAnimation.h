// Plays an authored skeletal animation: builds its sprite parts under this object and drives them.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimProperty.h"
#include "platform/anim/SkeletonData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace sw {

class SkeletonAnimation : public Component {
public:
    // Authored.
    // The animation data ("Skeletal/boss_intro"); assigning another path rebuilds the parts and
    // plays it from the start on the next frame (or at once through initialize()).
    AnimRef skeletonData;
    // Starts again at the end (the complete event fires at the end of every loop).
    bool loop = false;
    float timeScale = 1.0f;
    // Component type made on every part to draw it: "SpriteRenderer" in the play field, "Image"
    // under a canvas. It should implement ISpriteTarget (and IAlpha for fades).
    std::string partComponent = "SpriteRenderer";
    // Component type made first on every part to lay it out, "RectTransform" under a canvas
    // (the part's size then goes to its "sizeDelta"); empty for none.
    std::string partLayout;
    // Drawing order of the first part; later parts draw above it.
    int sortingOrder = 0;
    bool unscaledTime = false;

    template <class F>
    static void fields(F& f) {
        f.add("skeletonData", &SkeletonAnimation::skeletonData)
            .add("loop", &SkeletonAnimation::loop)
            .add("timeScale", &SkeletonAnimation::timeScale)
            .add("partComponent", &SkeletonAnimation::partComponent)
            .add("partLayout", &SkeletonAnimation::partLayout)
            .add("sortingOrder", &SkeletonAnimation::sortingOrder)
            .add("unscaledTime", &SkeletonAnimation::unscaledTime);
    }

    // Sets the data and initialises.
    void setSkeletonData(const AnimRef& data);
    // Re-initialises: rebuilds the parts if the data changed, then restarts.
    void initialize();
    // Plays again from the beginning (the complete event can fire again).
    void restart();

    // Handlers of the animation-complete event; they may add or remove handlers while it fires.
    int addCompleteHandler(std::function<void()> handler);
    void removeCompleteHandler(int id);
    void clearCompleteHandlers();

    float time() const { return time_; }
    // Seconds of one play; 0 without data.
    float duration() const;
    bool isComplete() const { return completed_; }
    // A part's object, by its name in the data; null when there is none.
    SceneObject* part(const std::string& name) const;

    // One step of `dt` seconds (the frame loop calls it through onUpdate; tests may call it).
    void advance(float dt);

protected:
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void build();
    void removeParts();
    void applyPose();
    void fireComplete();

    const anim::SkeletonData* data_ = nullptr;
    std::string builtPath_;
    bool built_ = false;
    std::vector<ObjRef> parts_;
    anim::Pose pose_;
    std::vector<int> channels_;
    float time_ = 0;
    bool completed_ = false;
    int nextHandler_ = 1;
    std::vector<std::pair<int, std::function<void()>>> handlers_;
    std::set<std::string> warned_;
};

}  // namespace sw
