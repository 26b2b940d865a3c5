/*
 * Keeps three lists keyed by template address: effects already in the scene, copies waiting aside,
 * and the largest number kept per template. replayKept reuses an effect whose lead object has gone
 * inactive, and takeAhead hands over a waiting copy, which the caller must pass to keep if it is
 * to be replayed. buildAhead uses the recorded peak to refill the stock. The lists are static and
 * outlive a scene, so stale entries are dropped before each search.
 */
#include "gameplay/KeptEffects.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Room.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

namespace sw::effects {
namespace {

struct Kept {
    const Template* from;
    Ref<ParticleSystem> lead;  // the system whose end hides the effect
    ObjRef root;
};
struct Ahead {
    const Template* from;
    ObjRef root;
    uint64_t generation;  // of the assets it was built from
};
// Outlives the kept effects themselves, so the peak is still known after their scene has gone.
struct Most {
    const Template* from;
    size_t showing;
};

// Room for every effect a run keeps (a few per kind of target break, two kinds per hit), so
// keeping one never grows a list during play.
constexpr size_t kRoom = 64;
std::vector<Kept>& kept() {
    static std::vector<Kept> list = withRoom<Kept>(kRoom);
    return list;
}
std::vector<Ahead>& ahead() {
    static std::vector<Ahead> list = withRoom<Ahead>(kRoom);
    return list;
}
std::vector<Most>& most() {
    static std::vector<Most> list = withRoom<Most>(kRoom);
    return list;
}

// Must run before the lists are searched, since replayKept and takeAhead use the references
// without checking them for null.
void dropGone() {
    std::erase_if(kept(), [](const Kept& e) { return !e.lead || !e.root; });
    // Reloaded assets may have changed the template: a copy of the old one is not kept.
    std::erase_if(ahead(), [](const Ahead& a) {
        SceneObject* o = a.root.get();
        if (o && a.generation == assets::generation()) return false;
        if (o) world().destroyImmediate(o);
        return true;
    });
}

// With `all` false, systems not marked playOnAwake stay silent, as they would in a new instance.
void playTree(SceneObject* o, bool all) {
    for (auto& c : o->components())
        if (c->roleBits() & role::kParticleSystem) {
            auto* ps = static_cast<ParticleSystem*>(c.get());
            if (all || ps->playOnAwake) ps->play();
        }
    for (SceneObject* ch : o->children()) playTree(ch, all);
}

void readEmitters(SceneObject* o) {
    for (auto& c : o->components())
        if (c->roleBits() & role::kParticleSystem) {
            auto* ps = static_cast<ParticleSystem*>(c.get());
            ParticleSystem::readAhead(ps->emitter);
            ps->takeEmitterAhead();
        }
    for (SceneObject* ch : o->children()) readEmitters(ch);
}

}  // namespace

SceneObject* replayKept(const Template* from) {
    dropGone();
    for (Kept& e : kept()) {
        SceneObject* fx = e.root.get();
        SceneObject* leadObj = e.lead->gameObject();
        // An active lead object means the effect is still showing; one being removed cannot be
        // reused either.
        if (e.from != from || leadObj->activeSelf() || fx->isBeingRemoved()) continue;
        leadObj->setActive(true);
        // As a new instance would: the systems that play on waking start again.
        playTree(fx, false);
        return fx;
    }
    return nullptr;
}

SceneObject* takeAhead(const Template* from) {
    dropGone();
    auto it = std::find_if(ahead().begin(), ahead().end(), [from](const Ahead& a) { return a.from == from; });
    if (it == ahead().end()) return nullptr;
    // Taken out before the erase, which invalidates the iterator.
    SceneObject* fx = it->root.get();
    ahead().erase(it);
    world().bringIn(fx);
    return fx;
}

void keep(const Template* from, ParticleSystem* lead, SceneObject* root) {
    kept().push_back({from, Ref<ParticleSystem>(lead), root->ref()});
    // Counts finished effects too, so this is the number ever needed at once only if callers try
    // replayKept before building another.
    const size_t showing = size_t(std::count_if(kept().begin(), kept().end(), [from](const Kept& e) { return e.from == from; }));
    auto it = std::find_if(most().begin(), most().end(), [from](const Most& m) { return m.from == from; });
    if (it == most().end()) most().push_back({from, showing});
    else it->showing = std::max(it->showing, showing);
}

void buildAhead(Template* from) {
    if (!from) return;
    dropGone();
    auto mine = [from](const auto& e) { return e.from == from; };
    auto m = std::find_if(most().begin(), most().end(), mine);
    // With a peak of 3, one kept and one waiting, a single copy is built. A template not seen
    // before gets one.
    const size_t want = std::max<size_t>(m == most().end() ? 0 : m->showing, 1);
    size_t have = size_t(std::count_if(kept().begin(), kept().end(), mine)) +
                  size_t(std::count_if(ahead().begin(), ahead().end(), mine));
    for (; have < want; ++have) {
        SceneObject* fx = from->instantiateAside();
        if (!fx) return;
        readEmitters(fx);
        ahead().push_back({from, fx->ref(), assets::generation()});
    }
}

}  // namespace sw::effects
