/*
 * Builds one scene object per part of the skeleton data, binds the tracks to them and plays the
 * result on its own clock. advance builds when needed, moves the time, poses the parts and fires
 * the complete handlers at each end. parts_ follows the order of the data's parts and channels_
 * that of its tracks, so an index into one serves for the other.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Tween.h"
#include "platform/scene/World.h"

namespace sw {

void SkeletonAnimation::setSkeletonData(const AnimRef& data) {
    skeletonData = data;
    initialize();
}

void SkeletonAnimation::initialize() {
    // The same path keeps its parts and merely restarts; a path that failed to load is not tried
    // again here either.
    if (!built_ || builtPath_ != skeletonData.path) build();
    restart();
}

void SkeletonAnimation::restart() {
    time_ = 0;
    completed_ = false;
    applyPose();
}

float SkeletonAnimation::duration() const { return data_ ? data_->length : 0.0f; }

SceneObject* SkeletonAnimation::part(const std::string& name) const {
    int i = data_ ? data_->find(name) : -1;
    return i >= 0 && size_t(i) < parts_.size() ? parts_[i].get() : nullptr;
}

int SkeletonAnimation::addCompleteHandler(std::function<void()> handler) {
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // handler.
    handlers_.emplace_back(nextHandler_, std::move(handler));
    return nextHandler_++;
}

void SkeletonAnimation::removeCompleteHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void SkeletonAnimation::clearCompleteHandlers() { handlers_.clear(); }

void SkeletonAnimation::removeParts() {
    for (ObjRef& p : parts_)
        if (SceneObject* o = p.get(); o && !o->isBeingRemoved()) {
            // Hidden at once, removed at the end of the frame with its children.
            o->setActive(false);
            // A part under a parent already being removed goes with it, so it needs no destroy of
            // its own.
            if (!o->parent() || !o->parent()->isBeingRemoved()) world().destroy(o);
        }
    parts_.clear();
    pose_.clear();
    channels_.clear();
}

void SkeletonAnimation::build() {
    removeParts();
    built_ = true;
    builtPath_ = skeletonData.path;
    data_ = skeletonData ? anim::loadSkeleton(skeletonData.path) : nullptr;
    if (!data_) return;
    const ComponentType* type = registry::find(partComponent);
    const ComponentType* layout = partLayout.empty() ? nullptr : registry::find(partLayout);
    for (const std::string& name : {partComponent, partLayout})
        if (!name.empty() && !registry::find(name) && warned_.insert(name).second)
            log::warning("SkeletonAnimation on " + gameObject()->path() + ": no component \"" + name +
                         "\" for the parts of " + data_->path + (name == partComponent ? "; they stay invisible" : ""));
    for (size_t i = 0; i < data_->parts.size(); ++i) {
        const anim::PartSetup& ps = data_->parts[i];
        // Reads parts_ while it is being filled, so a parent has to come before its children in
        // the data.
        SceneObject* parent = ps.parent >= 0 ? parts_[ps.parent].get() : gameObject();
        SceneObject* o = world().create(ps.name, parent);
        // Layout first: a layout rectangle places its object when it is made.
        if (layout) o->attach(layout->make(), layout);
        if (type) {
            Component* c = o->attach(type->make(), type);
            if (!ps.sprite.empty()) anim::setSprite(*c, ps.sprite);
            if (ps.size.x > 0 && ps.size.y > 0) anim::setSpriteSize(*c, ps.size);
            // With sortingOrder 10, the fourth part (i = 3) draws at 13.
            anim::setSpriteOrder(*c, sortingOrder + int(i));
            // Parts are pictures only: taps go through them to the controls behind.
            anim::setField(*c, "raycastTarget", false);
            if (IAlpha* a = c->asAlpha()) a->setAlpha(ps.alpha);
        }
        o->setLocalPosition(ps.position);
        o->setLocalRotation(ps.rotation);
        o->setLocalScale({ps.scale.x, ps.scale.y, 1});
        o->setActive(ps.active);
        parts_.push_back(o->ref());
    }
    // Bound after the set-up pose is written, so rest values are the set-up values.
    for (const anim::Track& t : data_->tracks) {
        SceneObject* o = parts_[data_->find(t.target)].get();
        // A missing object still takes a slot, to keep channels_ in step with the tracks.
        channels_.push_back(o ? pose_.bind(*o, "", t.property) : -1);
    }
}

void SkeletonAnimation::applyPose() {
    if (!data_) return;
    float t = std::min(time_, data_->length);
    // The false makes keys absolute, unlike an Animator with a relative controller.
    for (size_t i = 0; i < data_->tracks.size(); ++i) pose_.apply(channels_[i], data_->tracks[i].at(t), false);
}

void SkeletonAnimation::fireComplete() {
    // A copy: handlers may add or remove handlers; removed ones are not called.
    auto list = handlers_;
    for (auto& [id, fn] : list) {
        // Looked up in the live list just before each call, so a handler removed by an earlier one
        // is skipped. One added meanwhile is not in the copy and waits for the next event.
        bool still = std::any_of(handlers_.begin(), handlers_.end(), [key = id](const auto& h) { return h.first == key; });
        if (still && fn) fn();
    }
}

void SkeletonAnimation::advance(float dt) {
    if (!built_ || builtPath_ != skeletonData.path) initialize();
    if (!data_ || (completed_ && !loop)) return;
    time_ += dt * timeScale;
    float len = data_->length;
    if (loop && len > 0) {
        // A long step can pass several ends, and each fires: at 0.9 of a 1-second loop, a step of
        // 2.3 gives 3.2, so three events fire and 0.2 remains. The pose is written first, so
        // handlers see the parts already wrapped.
        while (time_ >= len) {
            time_ -= len;
            applyPose();
            fireComplete();
        }
    } else if (time_ >= len) {
        // Time and flag are set before the handlers run and not touched after, so a handler can
        // call restart() and its reset stands.
        time_ = len;
        completed_ = true;
        applyPose();
        fireComplete();
        return;
    }
    applyPose();
}

void SkeletonAnimation::onStart() {
    // Data initialised before the start keeps its place instead of jumping back to 0.
    if (!built_) initialize();
}

void SkeletonAnimation::onUpdate() { advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void SkeletonAnimation::onDestroy() { handlers_.clear(); }

}  // namespace sw
