// Shared set-up of the user-interface tests: a clean engine with the ui systems, scenes built
// from JSON node text, frames, and taps and drags through injected pointer events.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Fonts.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"
#include "platform/ui/EventSystem.h"

namespace swtest {

struct UiTest : ::testing::Test {
    void SetUp() override {
        sw::engine::reset();
        sw::input::reset();
        sw::ui::resetEvents();
        sw::ui::install();
    }
    void TearDown() override {
        sw::engine::reset();
        sw::input::reset();
        sw::render::fonts::closeAll();
    }

    // Builds a scene root from node JSON; fails the test on any authoring error.
    sw::SceneObject* build(const std::string& nodeJson) {
        std::vector<std::string> errors;
        sw::SceneObject* root = sw::buildTree(sw::Json::parse(nodeJson), nullptr, false, "test", &errors);
        for (auto& e : errors) ADD_FAILURE() << e;
        return root;
    }
    sw::SceneObject* find(const std::string& path) {
        sw::SceneObject* o = sw::world().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    template <class T>
    T* get(const std::string& path) {
        sw::SceneObject* o = find(path);
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }

    static void frame(float dt = 1.0f / 60) { sw::engine::frame(dt); }
    static void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    static void down(sw::Vec2 p) { sw::input::injectPointer(sw::input::PointerPhase::Down, p); }
    static void move(sw::Vec2 p) { sw::input::injectPointer(sw::input::PointerPhase::Move, p); }
    static void up(sw::Vec2 p) { sw::input::injectPointer(sw::input::PointerPhase::Up, p); }
    // Press, then `steps` moves one frame apart, then release: a finger dragging at 60 fps.
    static void drag(sw::Vec2 from, sw::Vec2 to, int steps) {
        down(from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * (float(i) / float(steps)));
            frame();
        }
        up(to);
        frame();
    }
};

// A full-screen overlay canvas (720 x 1280 canvas units, origin at the screen's centre).
inline std::string canvas(const std::string& name, const std::string& children, int sortingOrder = 0) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": )" +
           std::to_string(sortingOrder) + R"(}], "children": [)" + children + "]}";
}

}  // namespace swtest
