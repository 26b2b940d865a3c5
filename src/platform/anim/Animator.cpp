/*
 * Runs one state machine per controller layer and writes the keyed values to scene objects through
 * pose channels. Calls that need the controller go through ready(), which binds on first use or
 * after a path change and enters each layer's first state. A step moves a layer's clock, looks for
 * a transition, then ends in applyLayer, either directly or through enter. The layers share the
 * triggers, the booleans and one pose, while each LayerRun keeps its own state, clock and last
 * keyed numbers.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"

namespace sw {

// A failed load counts as bound too, so a missing controller is not requested again each frame; a
// new path or rebind() makes the next call try once more.
bool Animator::ready() {
    if (!bound_ || boundPath_ != controller.path) bind();
    return data_ != nullptr;
}

void Animator::bind() {
    bound_ = true;
    boundPath_ = controller.path;
    // A controller swap puts the old one's channels back first.
    for (size_t i = 0; i < pose_.size(); ++i) pose_.restore(int(i));
    pose_.clear();
    layers_.clear();
    data_ = controller ? anim::loadController(controller.path) : nullptr;
    if (!data_) return;
    SceneObject* root = gameObject();
    layers_.resize(data_->layers.size());
    for (size_t l = 0; l < data_->layers.size(); ++l) {
        const anim::Layer& layer = data_->layers[l];
        LayerRun& run = layers_[l];
        for (const anim::State& s : layer.states) {
            std::vector<int> chans;
            for (const anim::Track& t : s.tracks) {
                int ch = pose_.bind(*root, t.target, t.property);
                if (ch < 0 && !t.target.empty() && !root->findChild(t.target))
                    warnOnce("Animator on " + root->path() + ": no child \"" + t.target + "\" for " + data_->path);
                // Pushed even when negative, so a state's channel list stays parallel to its
                // tracks and applyLayer can index both with i.
                chans.push_back(ch);
                if (ch >= 0 && std::find(run.used.begin(), run.used.end(), ch) == run.used.end()) run.used.push_back(ch);
            }
            run.channels.push_back(std::move(chans));
            // One buffer serves whichever state is running, so it takes the largest track count:
            // states of 2 and 5 tracks give 5.
            run.keyed.resize(std::max(run.keyed.size(), s.tracks.size()));
        }
        int first = layer.initial;
        if (l == 0 && !startState.empty()) {
            if (int s = layer.find(startState); s >= 0) first = s;
            else warnOnce("Animator on " + root->path() + ": no start state \"" + startState + "\" in " + data_->path);
        }
        enter(l, first, 0);
    }
}

void Animator::rebind() { bound_ = false; }

void Animator::enter(size_t l, int state, float normalizedTime) {
    LayerRun& run = layers_[l];
    const anim::State& s = data_->layers[l].states[state];
    run.state = state;
    // Negative starts clamp to 0 but values above 1 stay: 1.5 of a looping 2-second state gives 3
    // seconds, which applyLayer wraps to 1.
    run.time = std::max(0.0f, normalizedTime) * s.length;
    // Channels the new state does not key go back to rest, so no pose lingers from the last state.
    const std::vector<int>& keyed = run.channels[state];
    for (int ch : run.used)
        if (std::find(keyed.begin(), keyed.end(), ch) == keyed.end()) pose_.restore(ch);
    applyLayer(l);
}

void Animator::applyLayer(size_t l) {
    LayerRun& run = layers_[l];
    const anim::State& s = data_->layers[l].states[run.state];
    // run.time itself keeps growing, because exit times count on it, so only this copy is wrapped
    // or held. At 3 seconds in a 1.2-second state, looping gives 0.6 and holding gives 1.2.
    float t = run.time;
    if (s.loop && s.length > 0) t = std::fmod(t, s.length);
    else t = std::min(t, s.length);
    // The same state at the same time keys what it keyed last time: a number the objects still
    // show is not written again (a state holding at its end, a pose of one key).
    const bool again = run.appliedState == run.state && std::bit_cast<uint32_t>(run.appliedAt) == std::bit_cast<uint32_t>(t);
    // Updated after the comparison above. appliedState starts at -1, which matches no state, so a
    // fresh layer's first apply skips nothing.
    run.appliedState = run.state;
    run.appliedAt = t;
    const std::vector<int>& channels = run.channels[run.state];
    for (size_t i = 0; i < s.tracks.size(); ++i) {
        const anim::Track& track = s.tracks[i];
        const bool number = track.kind == anim::ValueKind::Number;
        if (again && number && pose_.holds(channels[i], run.keyed[i], data_->relative)) continue;
        const anim::Value v = track.at(t);
        if (number) run.keyed[i] = v.number;
        pose_.apply(channels[i], v, data_->relative);
    }
}

bool Animator::holds(const anim::Layer& layer, const LayerRun& run, const anim::Transition& t) const {
    // A "*" transition to the running state is refused, or it would enter that state anew each
    // step while its conditions hold.
    if (t.from == -1 ? t.to == run.state : t.from != run.state) return false;
    for (const anim::Condition& c : t.when) {
        if (c.kind == anim::ParamKind::Trigger && !triggers_.count(c.parameter)) return false;
        if (c.kind == anim::ParamKind::Bool) {
            auto it = bools_.find(c.parameter);
            // A bool that was never set counts as false, so a condition with is = false holds from
            // the start.
            if ((it != bools_.end() && it->second) != c.is) return false;
        }
    }
    if (t.exitTime >= 0) {
        const anim::State& s = layer.states[run.state];
        // A state without length counts as finished, so an exit time of up to 1 passes at once.
        float n = s.length > 0 ? run.time / s.length : 1.0f;
        // Below 1 a looping state may leave at that point of any loop.
        if (s.loop && t.exitTime < 1.0f) n -= std::floor(n);
        // The small margin absorbs rounding in the summed frame times. In a looping state an exit
        // time of 0.5 passes at 1.7 plays but not at 1.2, while an exit time of 2 waits for two
        // whole loops.
        if (n + 1e-5f < t.exitTime) return false;
    }
    return true;
}

void Animator::advance(float dt) {
    if (!ready()) return;
    // Layers run in order, so a trigger used up by layer 0 is gone when layer 1 looks for it in
    // the same step.
    for (size_t l = 0; l < layers_.size(); ++l) {
        const anim::Layer& layer = data_->layers[l];
        LayerRun& run = layers_[l];
        run.time += dt * speed * layer.states[run.state].speed;
        const anim::Transition* taken = nullptr;
        for (int pass = 0; pass < 2 && !taken; ++pass)
            for (const anim::Transition& t : layer.transitions)
                if ((pass == 0) == (t.from == -1) && holds(layer, run, t)) {
                    taken = &t;
                    break;
                }
        if (taken) {
            for (const anim::Condition& c : taken->when)
                if (c.kind == anim::ParamKind::Trigger) triggers_.erase(c.parameter);
            // The new state starts at 0; time that ran past the exit point is not carried over.
            enter(l, taken->to, 0);
        } else {
            applyLayer(l);
        }
    }
}

void Animator::play(const std::string& state, int layer, float normalizedTime) {
    if (!ready()) return;
    // A layer number out of range matches nothing here and so ends in the warning below.
    for (size_t l = 0; l < layers_.size(); ++l) {
        if (layer >= 0 && size_t(layer) != l) continue;
        if (int s = data_->layers[l].find(state); s >= 0) {
            enter(l, s, normalizedTime);
            return;
        }
    }
    warnOnce("Animator on " + gameObject()->path() + ": no state \"" + state + "\" in " + data_->path);
}

// Binds first, since the parameter names live in the controller; without one the caller's change
// is dropped. Calling setBool on a trigger, or the reverse, fails and warns like an unknown name.
bool Animator::knownParameter(const std::string& name, anim::ParamKind kind) {
    if (!ready()) return false;
    auto it = data_->parameters.find(name);
    if (it != data_->parameters.end() && it->second == kind) return true;
    warnOnce("Animator on " + gameObject()->path() + ": no " + (kind == anim::ParamKind::Bool ? "bool" : "trigger") +
             " \"" + name + "\" in " + data_->path);
    return false;
}

void Animator::setTrigger(const std::string& name) {
    if (knownParameter(name, anim::ParamKind::Trigger)) triggers_.insert(name);
}

void Animator::resetTrigger(const std::string& name) { triggers_.erase(name); }

void Animator::setBool(const std::string& name, bool value) {
    if (knownParameter(name, anim::ParamKind::Bool)) bools_[name] = value;
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    // Reading is allowed before the first frame: bind on demand.
    auto* self = const_cast<Animator*>(this);
    if (!self->ready() || layer < 0 || size_t(layer) >= layers_.size()) return {};
    const LayerRun& run = layers_[layer];
    const anim::State& s = data_->layers[layer].states[run.state];
    return {s.name, s.length > 0 ? run.time / s.length : 1.0f, s.length, s.loop};
}

// Does not bind, so it gives 0 until another call has.
int Animator::layerCount() const { return data_ ? int(data_->layers.size()) : 0; }

void Animator::onStart() { ready(); }

void Animator::onUpdate() { advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::warnOnce(const std::string& message) {
    // insert tells whether the text is new. Messages carry the object path and the name, so each
    // distinct problem logs once per animator.
    if (warned_.insert(message).second) log::warning(message);
}

}  // namespace sw
