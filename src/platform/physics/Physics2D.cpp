// The physics world's public side: the step, ignored pairs, the records of live components, the
// module and the settings check.
#include "platform/physics/Physics2DBackend.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Assets.h"
#include "platform/core/Time.h"
#include "platform/runtime/AssetCheck.h"
#include "platform/runtime/Modules.h"

namespace sw {
namespace physics::backend {

// Allocated once and not freed, so components destroyed while the program exits can still reach
// it.
Backend& be() {
    static Backend* b = new Backend();
    return *b;
}

}  // namespace physics::backend

using namespace physics::backend;

static_assert(Physics2D::kFixedStep == Time::fixedDeltaTime, "the frame loop steps physics at its own rate");

void Physics2D::ignoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
    if (&a == &b) return;
    const auto k = pairKey(a, b);
    auto& pairs = be().ignored;
    // The list stays sorted because new pairs go in at the place found here; isIgnoringCollision
    // needs that for its binary search.
    const auto at = std::lower_bound(pairs.begin(), pairs.end(), k);
    const bool known = at != pairs.end() && *at == k;
    // Leaves when the pair is already as asked, so a pair is stored once and erase gets a valid
    // position.
    if (ignore == known) return;
    if (ignore) pairs.insert(at, k);
    else pairs.erase(at);
    // Contacts in progress are looked at again at the next step.
    for (const Collider2D* c : {&a, &b})
        if (ColliderState* cs = detail::Access::collider(*c); cs && cs->fixture) cs->fixture->Refilter();
}

bool Physics2D::isIgnoringCollision(const Collider2D& a, const Collider2D& b) {
    return std::binary_search(be().ignored.begin(), be().ignored.end(), pairKey(a, b));
}

// The order is fixed: bodies and colliders are synced into Box2D, then come masses, pushes and
// ties, then the world's step. Contacts are delivered last, once writeBack has run for every body,
// so callbacks do not see a half-finished step.
void Physics2D::step(float dt) {
    Backend& B = be();
    // A contact callback asking for a step would re-enter the delivery.
    SW_ASSERT(!B.stepping, "Physics2D::step called from inside a step, by a contact callback");
    if (B.stepping || dt <= 0) return;
    // With no live component a world is not made just to be stepped; one that exists already is
    // stepped even when empty.
    if (!B.world && B.bodies.empty() && B.colliders.empty()) return;
    // All the early returns sit above this line. One added below would leave the flag set and
    // block every later step.
    B.stepping = true;
    b2World& w = ensureWorld();
    for (const auto& s : B.bodies) syncBody(w, *s, dt);
    for (const auto& cs : B.colliders) syncCollider(w, *cs, dt);
    for (const auto& s : B.bodies) {
        applyMass(*s);
        applyPushes(*s, dt);
    }
    tieFollowers(w);
    // Whatever was recorded before w.Step, the syncs above included, is dropped and not delivered.
    B.contacts.clear();
    w.Step(dt, kVelocityIterations, kPositionIterations);
    B.pairsPending = false;
    for (const auto& s : B.bodies) writeBack(*s);
    B.delivering.clear();
    // Delivery walks a list of its own, so a callback that causes new records does not disturb the
    // loop. The swap also lets both lists keep their storage.
    B.delivering.swap(B.contacts);
    for (const ContactRecord& r : B.delivering) deliver(r);
    B.delivering.clear();
    B.stepping = false;
}

// The components' records stay and just lose their pointers into the world, which frees its
// bodies, fixtures and joints when it goes. The next step makes a new world and syncs the same
// records into it.
void Physics2D::reset() {
    Backend& B = be();
    for (const auto& s : B.bodies) {
        s->body = nullptr;
        s->tie = nullptr;
    }
    for (const auto& cs : B.colliders) {
        cs->fixture = nullptr;
        cs->ownBody = nullptr;
        cs->tie = nullptr;
        cs->carrier = nullptr;
        cs->builtOnce = false;
    }
    B.world.reset();
    B.hub = nullptr;
    // A choice made with setTieFollowers does not outlast a reset, nor do the ignored pairs below.
    B.tying = true;
    B.pairsPending = false;
    B.ignored.clear();
    B.contacts.clear();
    B.matrix = Matrix{};
    B.settingsLoaded = false;
}

// The hub is a body of the world as well and is left out: five bodies with a hub among them count
// as four.
int Physics2D::bodyCount() { return be().world ? be().world->GetBodyCount() - (be().hub ? 1 : 0) : 0; }

void Physics2D::setTieFollowers(bool on) { be().tying = on; }

int Physics2D::tiedFollowers() {
    int n = 0;
    // Each joint at the hub has one edge in this list, so counting edges counts ties.
    if (be().hub)
        for (const b2JointEdge* e = be().hub->GetJointList(); e; e = e->next) ++n;
    return n;
}

int Physics2D::fixtureCount() {
    int n = 0;
    if (be().world)
        for (const b2Body* b = be().world->GetBodyList(); b; b = b->GetNext())
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

namespace {
// Moves a record from one list to another.
template <class State>
bool moveRecord(std::vector<std::unique_ptr<State>>& from, std::vector<std::unique_ptr<State>>& to, State* s) {
    // The lists own records through unique_ptr, so a move keeps the record's address and raw
    // pointers such as state_ stay valid. Returns false, changing nothing, when s is not in the
    // first list.
    auto it = std::find_if(from.begin(), from.end(), [s](const auto& o) { return o.get() == s; });
    if (it == from.end()) return false;
    to.push_back(std::move(*it));
    from.erase(it);
    return true;
}

// The component's parked record or a spare one, made new, in the live list; a new one when none.
template <class State>
State* takeRecord(std::vector<std::unique_ptr<State>>& live, std::vector<std::unique_ptr<State>>& parked,
                  std::vector<std::unique_ptr<State>>& spares, State*& mine) {
    // Tries the component's own parked record, then the last spare, then a new allocation. In each
    // case the record ends up at the back of live, where it is picked up below.
    const bool kept = mine && moveRecord(parked, live, mine);
    if (!kept && !(!spares.empty() && moveRecord(spares, live, spares.back().get()))) {
        live.push_back(std::make_unique<State>());
        // Every list has room for every record, so a record moving (a knife readied, thrown,
        // parked) never grows one inside a frame.
        const size_t all = live.size() + parked.size() + spares.size();
        // At least doubling keeps reserves rare: with 9 records, a list with room for 8 grows to
        // 16.
        for (auto* list : {&live, &parked, &spares})
            if (list->capacity() < all) list->reserve(std::max(all, 2 * list->capacity()));
    }
    // The record is live from here on; the caller stores it in state_, so state_ and parked_ do
    // not both point at it.
    mine = nullptr;
    State* s = live.back().get();
    *s = State{};
    return s;
}

// A removed component's parked record goes to the spares.
template <class State>
void dropParked(std::vector<std::unique_ptr<State>>& parked, std::vector<std::unique_ptr<State>>& spares, State*& mine) {
    // Kept instead of freed, so that a later component can take it without an allocation.
    if (mine) moveRecord(parked, spares, mine);
    mine = nullptr;
}
}  // namespace

void Physics2D::attachBody(Rigidbody2D& rb) {
    if (rb.state_) return;
    Backend& B = be();
    BodyState* s = takeRecord(B.bodies, B.parkedBodies, B.spareBodies, rb.parked_);
    s->rb = &rb;
    rb.state_ = s;
    engine::addSystem(&be().system);
}

void Physics2D::releaseBody(Rigidbody2D& rb) {
    BodyState* s = rb.state_;
    if (!s) return;
    Backend& B = be();
    // Fixtures die with the body; their colliders move to a body of their own at the next step.
    for (const auto& cs : B.colliders)
        if (cs->carrier == s) {
            // Done before DestroyBody frees the fixtures, so that no collider record is left
            // pointing at one.
            cs->fixture = nullptr;
            cs->carrier = nullptr;
            cs->builtOnce = false;
        }
    // The record's own body pointer is not cleared here; takeRecord wipes the whole record before
    // it goes live again.
    if (s->body && B.world) B.world->DestroyBody(s->body);
    rb.state_ = nullptr;
    moveRecord(B.bodies, B.parkedBodies, s);
    rb.parked_ = s;
}

void Physics2D::forgetBody(Rigidbody2D& rb) {
    // Comes first because it fills parked_, which dropParked then empties. A body already disabled
    // has its record there and skips the release.
    releaseBody(rb);
    dropParked(be().parkedBodies, be().spareBodies, rb.parked_);
}

bool Physics2D::bodyPose(const Rigidbody2D& rb, Vec2& pos, float& deg) {
    // False, with pos and deg untouched, while no Box2D body has been built, as before the first
    // step after enabling.
    if (!rb.state_ || !rb.state_->body) return false;
    pos = fromB2(rb.state_->body->GetPosition());
    deg = rb.state_->body->GetAngle() * kRad2Deg;
    return true;
}

void Physics2D::queueForce(Rigidbody2D& rb, Vec2 force, ForceMode2D mode) {
    BodyState* s = rb.state_;
    // Pushes on a body that is not live or not dynamic are dropped, not kept for later; the others
    // add up in the record.
    if (!s || !rb.isDynamic()) return;
    (mode == ForceMode2D::Impulse ? s->impulse : s->force) += toB2(force);
}

void Physics2D::attachCollider(Collider2D& c) {
    if (c.state_) return;
    Backend& B = be();
    ColliderState* cs = takeRecord(B.colliders, B.parkedColliders, B.spareColliders, c.parked_);
    cs->col = &c;
    cs->layer = c.gameObject()->layer;
    c.state_ = cs;
    engine::addSystem(&be().system);
}

void Physics2D::releaseCollider(Collider2D& c) {
    ColliderState* cs = c.state_;
    if (!cs) return;
    Backend& B = be();
    if (B.world) {
        // The fixture may sit on a rigidbody's body, which has to live on, so it is destroyed by
        // itself. A body goes too only if it is the collider's own.
        destroyFixture(*cs);
        if (cs->ownBody) B.world->DestroyBody(cs->ownBody);
    }
    c.state_ = nullptr;
    moveRecord(B.colliders, B.parkedColliders, cs);
    c.parked_ = cs;
}

void Physics2D::forgetCollider(Collider2D& c) {
    releaseCollider(c);
    dropParked(be().parkedColliders, be().spareColliders, c.parked_);
    const uint64_t k = key(c);
    // Pairs are dropped here and not in releaseCollider, so they survive disabling and enabling.
    // The collider may be on either side of a pair, and erase_if keeps the rest in sorted order.
    std::erase_if(be().ignored, [k](const auto& p) { return p.first == k || p.second == k; });
}

// The game binary starts physics with the other platform modules; tests get it on first use.
void physics::backend::addModule() {
    modules::add({"physics", 20,
                  [](const LaunchOptions&) {
                      be().settingsLoaded = true;
                      Physics2D::loadSettings();
                      engine::addSystem(&be().system);
                      return true;
                  },
                  [] {
                      // The system leaves the loop before the world is torn down.
                      engine::removeSystem(&be().system);
                      Physics2D::reset();
                  },
                  nullptr});
    // Parses into a matrix that is thrown away, as just the result and the errors matter. A null
    // document fails the check before parseSettings is reached.
    assetcheck::add("Settings/Physics", [](const std::string& path, std::vector<std::string>& errors) {
        const Json* doc = assets::json(path);
        Matrix unused;
        return doc && parseSettings(*doc, path, errors, unused);
    });
}

}  // namespace sw
