/*
 * Runs the physics settings loader over the authored asset, small inline documents and an asset
 * name that does not exist, then reads the outcome back through the static Physics2D queries. A
 * refused document has to return false, explain itself, and leave gravity at -9.81 with the layers
 * colliding. Layer numbers come from layers::id, so the tests depend on names and not on fixed
 * indices.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PhysicsWorld.h"
#include "platform/core/Assets.h"

using namespace sw;

namespace {

using Settings = swtest::PhysicsWorld;

TEST_F(Settings, AuthoredAssetSharesTheLayerNamesAndLoads) {
    const Json* doc = assets::json("Settings/Physics");
    ASSERT_NE(doc, nullptr);
    // Vector equality compares element by element, so a reordered list fails just as a missing
    // name does.
    EXPECT_EQ((*doc)["layers"].get<std::vector<std::string>>(), layers::all());
    ASSERT_TRUE(Physics2D::loadSettings());
    EXPECT_EQ(Physics2D::nameToLayer("KnifeFire"), layers::id("KnifeFire"));
    EXPECT_EQ(Physics2D::layerToName(layers::id("Thudted")), "Thudted");
    EXPECT_EQ(Physics2D::nameToLayer("Nowhere"), -1);
    EXPECT_TRUE(logs.contains(log::Level::Warning, "unknown physics layer \"Nowhere\""));
    EXPECT_FLOAT_EQ(Physics2D::gravity().y, -9.81f);
}

// The problem text is matched as a substring, so it holds only the part that identifies the fault.
struct BadSettings {
    const char* doc;
    const char* problem;  // part of the logged line
};

TEST_F(Settings, BadDataNamesTheFieldAndFallsBackToEverythingColliding) {
    const BadSettings cases[] = {
        {R"({"gravity": "down"})", "gravity"},
        {R"({"collisions": [{"layer": "Sky", "collidesWith": []}]})", "collisions[0].layer: unknown layer \"Sky\""},
        {R"({"collisions": [{"layer": "UI", "collidesWith": ["Sky"]}]})", "collidesWith: unknown layer \"Sky\""},
        {R"({"collisions": [{"layer": "UI", "collidesWith": ["Default"]}, {"layer": "Default", "collidesWith": []}]})",
         "\"UI\" lists \"Default\" but not the other way round"},
        {R"({"collisions": [{"layer": "UI", "collidesWith": []}, {"layer": "UI", "collidesWith": []}]})", "a second row"},
        {R"({"layers": ["Default", "Default"]})", "\"Default\" twice"},
        {R"({"friction": 3})", "unknown field \"friction\""},
        {R"([1, 2])", "expected an object"},
    };
    const int ui = layers::id("UI"), def = layers::id("Default");
    for (const BadSettings& c : cases) {
        SCOPED_TRACE(c.doc);
        // Switched off first in each round, so the layersCollide check below can only pass if the
        // refused document reset the pair instead of leaving it alone.
        Physics2D::setLayerCollision(ui, def, false);
        std::vector<std::string> problems;
        EXPECT_FALSE(Physics2D::applySettings(Json::parse(c.doc), "Settings/Broken", problems));
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].find("Settings/Broken"), std::string::npos) << problems[0];
        bool named = false;
        // The asset name must be in the first entry, but the expected text may be in any of them,
        // since one document can yield several problems.
        for (auto& p : problems) named = named || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(named) << problems[0];
        EXPECT_TRUE(Physics2D::layersCollide(ui, def));
        EXPECT_FLOAT_EQ(Physics2D::gravity().y, -9.81f);
    }
}

TEST_F(Settings, MissingAssetLogsAndKeepsDefaults) {
    EXPECT_FALSE(Physics2D::loadSettings("Settings/NoSuchPhysics"));
    EXPECT_TRUE(logs.contains(log::Level::Error, "every layer collides with every layer"));
    EXPECT_TRUE(Physics2D::layersCollide(layers::id("UI"), layers::id("UI")));
}

TEST_F(Settings, RowsAreSymmetricAndMissingRowsCollideWithAll) {
    std::vector<std::string> problems;
    // The streamed problems.front() is evaluated only when the assertion fails, so the empty list
    // of a successful load is not touched.
    ASSERT_TRUE(Physics2D::applySettings(Json::parse(R"({"gravity": [0, -20],
        "collisions": [{"layer": "Thudted", "collidesWith": ["Default"]}, {"layer": "Default", "collidesWith": ["Thudted"]}]})"),
                                         "Settings/Test", problems))
        << problems.front();
    const int def = layers::id("Default"), fire = layers::id("KnifeFire"), stuck = layers::id("Thudted");
    EXPECT_TRUE(Physics2D::layersCollide(def, stuck));
    EXPECT_TRUE(Physics2D::layersCollide(stuck, def));
    // A row is taken literally even for the layer itself: Default lists only Thudted, so two
    // Default bodies pass through each other.
    EXPECT_FALSE(Physics2D::layersCollide(def, def));
    EXPECT_FALSE(Physics2D::layersCollide(stuck, fire)) << "Thudted's row leaves KnifeFire out";
    EXPECT_TRUE(Physics2D::layersCollide(fire, fire));
    // Layer numbers outside the range answer false: -1, which nameToLayer gives for an unknown
    // name, and kMaxLayers, one past the end.
    EXPECT_FALSE(Physics2D::layersCollide(-1, def));
    EXPECT_FALSE(Physics2D::layersCollide(def, Physics2D::kMaxLayers));
    EXPECT_FLOAT_EQ(Physics2D::gravity().y, -20.0f);
}

}  // namespace
