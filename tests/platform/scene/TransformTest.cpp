// World matrices are kept between changes: every change of a local pose or of a parent must reach
// the matrices of the object and of everything below it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"

using namespace sw;

namespace {

// The local and world matrices from the local poses up the chain, computed afresh.
Affine expectedLocal(const SceneObject& o) {
    return Affine::trs(o.localPosition().xy(), o.localRotation(), o.localScale().xy());
}
Affine expectedWorld(const SceneObject& o) {
    return o.parent() ? expectedWorld(*o.parent()) * expectedLocal(o) : expectedLocal(o);
}

// root -> mid -> leaf, with a sibling of mid, and a second root.
struct Tree {
    SceneObject* root;
    SceneObject* mid;
    SceneObject* leaf;
    SceneObject* side;
    SceneObject* other;
    std::vector<SceneObject*> all() const { return {root, mid, leaf, side, other}; }
};

Tree build() {
    World& w = World::get();
    Tree t;
    t.root = w.create("root");
    t.mid = w.create("mid", t.root);
    t.leaf = w.create("leaf", t.mid);
    t.side = w.create("side", t.root);
    t.other = w.create("other");
    t.root->setLocalPosition({1, 2, 0});
    t.root->setLocalRotation(30);
    t.mid->setLocalPosition({0, 3, 0});
    t.mid->setLocalScale({2, 0.5f, 1});
    t.leaf->setLocalPosition({0.5f, -1, 0});
    t.leaf->setLocalRotation(-75);
    t.side->setLocalPosition({-4, 0, 0});
    t.other->setLocalPosition({10, -10, 0});
    t.other->setLocalRotation(90);
    return t;
}

void expectSame(const Affine& got, const Affine& want, const std::string& what) {
    EXPECT_EQ(got.a, want.a) << what;
    EXPECT_EQ(got.b, want.b) << what;
    EXPECT_EQ(got.c, want.c) << what;
    EXPECT_EQ(got.d, want.d) << what;
    EXPECT_EQ(got.tx, want.tx) << what;
    EXPECT_EQ(got.ty, want.ty) << what;
}

// Reads every object's matrices (which also keeps them) and compares them with fresh ones.
void expectAllCurrent(const Tree& t, const std::string& step) {
    for (const SceneObject* o : t.all()) {
        expectSame(o->localMatrix(), expectedLocal(*o), step + ": " + o->name + " (local)");
        expectSame(o->worldMatrix(), expectedWorld(*o), step + ": " + o->name);
    }
}

struct Case {
    const char* name;
    // Changes made one after another; every matrix is read and checked after each.
    std::vector<std::function<void(Tree&)>> steps;
};

const std::vector<Case> kCases = {
    {"the root moves", {[](Tree& t) { t.root->setLocalPosition({-3, 7, 0}); }}},
    {"the root turns", {[](Tree& t) { t.root->setLocalRotation(135); }}},
    {"the root is scaled", {[](Tree& t) { t.root->setLocalScale({3, 3, 1}); }}},
    {"the middle turns, then the root moves",
     {[](Tree& t) { t.mid->setLocalRotation(45); }, [](Tree& t) { t.root->setLocalPosition({0, 0, 0}); }}},
    {"the middle and then the root change before anything is read",
     {[](Tree& t) {
         t.mid->setLocalRotation(10);
         t.root->setLocalRotation(-20);
     }}},
    {"the leaf alone moves", {[](Tree& t) { t.leaf->setLocalPosition({9, 9, 0}); }}},
    {"world placement of the middle", {[](Tree& t) {
         t.mid->setPosition({4, 4, 0});
         t.mid->setRotation(200);
     }}},
    {"the leaf changes parent keeping its place, then both roots move",
     {[](Tree& t) { t.leaf->setParent(t.other, true); }, [](Tree& t) { t.other->setLocalRotation(-30); },
      [](Tree& t) { t.root->setLocalPosition({5, 5, 0}); }}},
    {"the middle changes parent keeping its local pose, then its new parent turns",
     {[](Tree& t) { t.mid->setParent(t.other, false); }, [](Tree& t) { t.other->setLocalRotation(12); }}},
    {"the middle becomes a root, then its old parent moves",
     {[](Tree& t) { t.mid->setParent(nullptr, false); }, [](Tree& t) { t.root->setLocalScale({0.5f, 4, 1}); }}},
    {"a child made under a read parent, then the parent moves",
     {[](Tree& t) {
         t.side = World::get().create("late", t.leaf);
         t.side->setLocalPosition({1, 1, 0});
     }, [](Tree& t) { t.mid->setLocalPosition({-2, 0, 0}); }}},
};

TEST(Transform, KeptWorldMatricesFollowEveryChangeAboveThem) {
    for (const Case& c : kCases) {
        engine::reset();
        Tree t = build();
        expectAllCurrent(t, std::string(c.name) + " (before)");
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](t);
            expectAllCurrent(t, std::string(c.name) + " (step " + std::to_string(i + 1) + ")");
        }
    }
    engine::reset();
}

}  // namespace
