// The --dump document: objects with what the last frame drew for them, prefs, module sections.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "platform/render/Dump.h"
#include "platform/render/SpriteRenderer.h"

using namespace sw;

namespace {

struct Dump : swtest::RenderFixture {};

// Builds a small scene, runs one frame, writes the dump and parses it back, so the checks see the
// file as a reader of it would.
TEST_F(Dump, DescribesEveryObjectAndThePrefs) {
    SceneObject* root = world().create("Board");
    SceneObject* apple = world().create("Apple", root);
    apple->setLocalPosition({1.5f, -2, 0});
    apple->setLocalRotation(30);
    auto* sr = apple->addComponent<SpriteRenderer>();
    sr->sprite.path = "Sprites/T/red";
    sr->color = {1, 0.5f, 0.25f, 1};
    SceneObject* label = world().create("Score", root);
    SceneObject* hidden = world().create("Hidden", root);
    hidden->setActive(false);
    // Captures an ObjRef in place of the raw pointer. Setting it as the owner is what lets the
    // dump put the drawn "42" under Score.
    int src = render::addDrawSource("labels", 50, [label = ObjRef(label)](render::DrawList& l) {
        render::TextItem t;
        t.text = "42";
        t.owner = label;
        l.add(t);
    });
    // The hook is handed objects one at a time and picks its own by name; what it writes lands in
    // that object's entry, while a section sits at the top level.
    render::addDumpObjectFields([](const SceneObject& o, nlohmann::ordered_json& e) {
        if (o.name == "Score") e["interactable"] = false;
    });
    render::addDumpSection("sounds", [] { return nlohmann::ordered_json::array({"Sounds/knife_throw"}); });
    prefs().setInt("Player's Apple", 7);
    prefs().setString("SHOP", "{}");
    // Written by another tool or a damaged disk: not UTF-8.
    prefs().setString("POWERUP", "{\"\xff\":1}");
    // The frame must run before the dump, because the label's text exists only in what the draw
    // source adds during a frame.
    engine::frame(1.0f / 80.0f);

    auto file = dir / "dump.json";
    ASSERT_TRUE(render::writeDump(file));
    nlohmann::json d = nlohmann::json::parse(std::ifstream(file));
    render::removeDrawSource(src);
    EXPECT_EQ(d["frame"], 1);
    // Returns a copy of the entry, or a null value when no object has that path.
    auto find = [&](const std::string& path) {
        for (auto& o : d["objects"])
            if (o["path"] == path) return o;
        return nlohmann::json();
    };
    auto a = find("Board/Apple");
    ASSERT_FALSE(a.is_null());
    // The numbers chosen here, such as 1.5 and 0.25, are exact in binary, so float to JSON and
    // back can be compared for equality.
    EXPECT_EQ(a["position"], nlohmann::json::array({1.5, -2.0, 0.0}));
    EXPECT_EQ(a["rotation"], 30.0);
    EXPECT_EQ(a["sprite"], "Sprites/T/red");
    EXPECT_EQ(a["color"], nlohmann::json::array({1.0, 0.5, 0.25, 1.0}));
    EXPECT_EQ(a["components"], nlohmann::json::array({"SpriteRenderer"}));
    auto s = find("Board/Score");
    EXPECT_EQ(s["text"], "42");
    EXPECT_EQ(s["interactable"], false);
    EXPECT_EQ(find("Board/Hidden")["active"], false);
    EXPECT_EQ(find("Board")["active"], true);
    // Hierarchy order: a parent before its children.
    EXPECT_EQ(d["objects"][1]["path"], "Board");
    EXPECT_EQ(d["prefs"]["Player's Apple"], 7);
    EXPECT_EQ(d["prefs"]["SHOP"], "{}");
    // The byte FF cannot occur in UTF-8, so it comes back as U+FFFD, the bytes EF BF BD, with the
    // text around it intact; otherwise one bad pref could spoil the whole document.
    EXPECT_EQ(d["prefs"]["POWERUP"], "{\"\xEF\xBF\xBD\":1}");
    EXPECT_EQ(d["sounds"][0], "Sounds/knife_throw");
}

}  // namespace
