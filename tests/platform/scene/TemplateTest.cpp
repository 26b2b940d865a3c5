/*
 * Checks how scene objects are built from JSON templates: what a clone holds, when it comes to
 * life, and which mistakes in the text are reported. Each test writes its JSON into a temporary
 * directory that the fixture makes the asset root, loads it by its path without the extension, and
 * looks at the prototype or at clones. The asset root, asset cache, world and step journal are
 * shared by the whole process, so the fixture resets the first three around each test. A test that
 * rewrites a path clears the cache before loading it again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Probe.h"
#include "platform/core/Assert.h"
#include "platform/core/Assets.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Template.h"
#include "platform/scene/World.h"

using namespace sw;
using swtest::Probe;

// Runs while statics are initialised, before the first test, so that "type": "Probe" in the JSON
// below names a known component. The constant itself is never read.
[[maybe_unused]] const bool kProbeDeclared = SW_REGISTER_COMPONENT(Probe);

namespace {
namespace fs = std::filesystem;

struct Templates : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        engine::reset();
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("sw_tmpl_" + std::to_string(::getpid()));
        // A file stream creates no directories, so T, which begins the template paths written
        // below, has to exist before the first write.
        fs::create_directories(dir / "T");
        assets::setRoot(dir);
        // The same paths, such as T/Bad, can come up again under another root, so nothing cached
        // earlier may answer for them.
        assets::clearCache();
    }
    void TearDown() override {
        engine::reset();
        // The root is process-wide: it goes back to the real assets before the temporary directory
        // is deleted, for whatever test runs next.
        assets::setRoot(SPINWOOD_ASSET_DIR);
        assets::clearCache();
        fs::remove_all(dir);
    }
    void write(const std::string& path, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is complete
        // on disk before any load that follows.
        std::ofstream(dir / (path + ".json")) << text;
    }
};
}  // namespace

TEST_F(Templates, CloneReadsFieldsAndResolvesReferencesInsideTheClone) {
    // One form of reference serves two kinds of field: buddy resolves to the Probe on Kid, target
    // to the object Kid itself.
    write("T/Pair", R"({"name": "Pair", "position": [1, 2, 0], "components": [
        {"type": "Probe", "label": "root", "hits": 3, "buddy": {"ref": "Kid"}, "target": {"ref": "Kid"}}],
      "children": [{"name": "Kid", "rotation": 45, "components": [{"type": "Probe", "label": "kid"}]}]})");
    Template* t = Template::load("T/Pair");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->prototype()->getComponent<Probe>()->hits, 3) << "authored values readable without a clone";

    SceneObject* a = t->instantiate();
    // The position given here replaces the authored one, so x is 5 rather than 1.
    SceneObject* b = t->instantiate(Vec3{5, 0, 0}, 0);
    EXPECT_EQ(a->name, "Pair(Clone)");
    auto* pa = a->getComponent<Probe>();
    ASSERT_TRUE(pa->buddy);
    EXPECT_EQ(pa->buddy->label, "kid");
    EXPECT_EQ(pa->buddy->gameObject()->parent(), a) << "a reference points into its own clone";
    EXPECT_EQ(pa->target.get(), a->findChild("Kid"));
    // Each clone has a Kid of its own; equal pointers would mean that one clone reaches into the
    // other.
    EXPECT_NE(b->getComponent<Probe>()->buddy.get(), pa->buddy.get());
    EXPECT_FLOAT_EQ(b->position().x, 5);
    EXPECT_FLOAT_EQ(a->findChild("Kid")->localRotation(), 45);
}

// Built ahead of need, a clone waits aside: none of its steps runs and nothing finds it. Brought
// in, it lives as a clone made at that moment would: created then, a root after those made
// meanwhile, stepping after the components made meanwhile, started on the next frame.
TEST_F(Templates, ACloneBuiltAsideLivesOnlyOnceBroughtInAsIfMadeThen) {
    write("T/Fx", R"({"name": "Fx", "components": [{"type": "Probe", "label": "fx", "buddy": {"ref": "Kid"}}],
      "children": [{"name": "Kid", "components": [{"type": "Probe", "label": "kid"}]}]})");
    Template* t = Template::load("T/Fx");
    ASSERT_NE(t, nullptr);
    // The journal is global and may hold steps from earlier tests, which would spoil the check for
    // emptiness below.
    swtest::journal().clear();
    SceneObject* aside = t->instantiateAside();
    ASSERT_NE(aside, nullptr);
    EXPECT_EQ(aside->name, "Fx(Clone)");
    ASSERT_TRUE(aside->getComponent<Probe>()->buddy);
    EXPECT_EQ(aside->getComponent<Probe>()->buddy->gameObject()->parent(), aside) << "references resolved inside it";
    engine::frame(1.0f / 80);
    EXPECT_TRUE(swtest::journal().empty()) << "no step of a clone aside runs";
    EXPECT_EQ(world().findObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(world().objectCount(), 0u);

    SceneObject* early = world().create("Early");
    early->addComponent<Probe>()->label = "early";
    // Lets Early take its first frame now, so that its start is over and only fx and kid start in
    // the last journal checked.
    engine::frame(1.0f / 80);
    swtest::journal().clear();
    world().bringIn(aside);
    // Creating and enabling happen inside the call, without waiting for a frame, and the parent
    // finishes both before its child begins.
    EXPECT_EQ(swtest::journal(), (std::vector<std::string>{"fx:create", "fx:enable", "kid:create", "kid:enable"}));
    ASSERT_EQ(world().roots().size(), 2u);
    EXPECT_EQ(world().roots().back(), aside);
    // The clone was built before Early, yet Early is found first: the clone's place in the order
    // dates from being brought in.
    EXPECT_EQ(world().findObjectOfType<Probe>()->label, "early") << "found in creation order, as made now";
    swtest::journal().clear();
    engine::frame(1.0f / 80);
    // Both starts come before any update, and all updates before any late step; within each step
    // early leads, as the older component.
    EXPECT_EQ(swtest::journal(), (std::vector<std::string>{"fx:start", "kid:start", "early:update", "fx:update",
                                                           "kid:update", "early:late", "fx:late", "kid:late"}));
}

TEST_F(Templates, ProblemsAreAllReportedAndNothingCrashes) {
    struct Case {
        const char* name;
        const char* text;
        const char* expect;
    } cases[] = {
        {"unknown type", R"({"name": "X", "components": [{"type": "Nope"}]})", "Nope"},
        {"wrong field type", R"({"name": "X", "components": [{"type": "Probe", "hits": "many"}]})", "hits"},
        {"unknown field", R"({"name": "X", "components": [{"type": "Probe", "hitz": 1}]})", "hitz"},
        {"dangling ref", R"({"name": "X", "components": [{"type": "Probe", "buddy": {"ref": "Ghost"}}]})", "Ghost"},
        {"not an object", R"([1, 2])", "T/Bad"},
        {"nested missing template", R"({"name": "X", "children": [{"template": "T/Missing"}]})", "T/Missing"},
    };
    for (auto& c : cases) {
        // Every case reuses T/Bad, so without this a case could be judged on the text of the one
        // before.
        assets::clearCache();
        write("T/Bad", c.text);
        std::vector<std::string> errors;
        EXPECT_FALSE(Template::validate("T/Bad", errors)) << c.name;
        bool mentioned = false;
        // One error that names the culprit is enough; a case may report others beside it.
        for (auto& e : errors) mentioned |= e.find(c.expect) != std::string::npos;
        EXPECT_TRUE(mentioned) << c.name << ": " << (errors.empty() ? "(no error)" : errors[0]);
    }
    // A template with no file gives null, not an object with errors.
    EXPECT_EQ(Template::load("T/Absent"), nullptr);
}

// A typo in an authored number (1e9 knives, a radius of 1e308) is one error naming the field and
// its range; the field keeps its default, so nothing downstream sees the value.
TEST_F(Templates, AuthoredNumbersOutsideTheirRangeAreRefusedAndKeepTheirDefault) {
    // The node is a piece of JSON placed after the name in the object. The expected text shows
    // which limit was met: a reach of 5000 breaks the field's own 0..100, while 1e308 is already
    // refused by the wider -1000000..1000000.
    struct Case {
        const char* node;
        const char* expect;
    } cases[] = {
        {R"("components": [{"type": "Probe", "reach": 5000}])", "reach: 5000 is outside 0..100"},
        {R"("components": [{"type": "Probe", "reach": 1e308}])", "reach: 1e+308 is outside -1000000..1000000"},
        {R"("components": [{"type": "Probe", "hits": 10000000000}])", "hits: 10000000000 is out of range"},
        {R"("components": [{"type": "Probe", "hits": -10000000000}])", "hits: -10000000000 is out of range"},
        {R"("components": [{"type": "Probe", "angles": [10, 2000]}])", "angles: [1]: 2000 is outside -360..720"},
        {R"("position": [1e308, 0, 0], "components": [{"type": "Probe"}])", "position: 1e+308 is outside"},
        {R"("rotation": -1e300, "components": [{"type": "Probe"}])", "rotation: -1e+300 is outside"},
        {R"("scale": 1e7, "components": [{"type": "Probe"}])", "scale: 10000000 is outside"},
    };
    for (auto& c : cases) {
        assets::clearCache();
        write("T/Far", std::string(R"({"name": "Far", )") + c.node + "}");
        std::vector<std::string> errors;
        EXPECT_FALSE(Template::validate("T/Far", errors)) << c.node;
        // Exactly one error: a refused number must not set off further complaints.
        ASSERT_EQ(errors.size(), 1u) << c.node;
        EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
        // Failing validation does not stop a load: the template still gives a prototype, with the
        // refused fields left at their defaults.
        SceneObject* p = Template::load("T/Far")->prototype();
        ASSERT_NE(p, nullptr);
        const Probe* probe = p->getComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->reach, 1.0f) << c.node;
        EXPECT_EQ(probe->hits, 0) << c.node;
        // One bad element refuses the whole list: [10, 2000] leaves it empty, although 10 is in
        // range.
        EXPECT_TRUE(probe->angles.empty()) << c.node;
        EXPECT_EQ(p->localPosition().x, 0.0f) << c.node;
        EXPECT_EQ(p->localRotation(), 0.0f) << c.node;
    }
    // Within range, the values are read as written.
    assets::clearCache();
    // These values sit on the limits themselves, which are inclusive: 100 for reach, -360 and 720
    // for angles, and the largest 32-bit int for hits.
    write("T/Near", R"({"name": "Near", "components": [{"type": "Probe", "reach": 100, "hits": 2147483647, "angles": [-360, 720]}]})");
    std::vector<std::string> errors;
    EXPECT_TRUE(Template::validate("T/Near", errors)) << (errors.empty() ? "" : errors[0]);
    const Probe* probe = Template::load("T/Near")->prototype()->getComponent<Probe>();
    EXPECT_EQ(probe->reach, 100.0f);
    EXPECT_EQ(probe->hits, 2147483647);
    EXPECT_EQ(probe->angles, (std::vector<float>{-360, 720}));
}

TEST_F(Templates, ClearingTheAssetCacheKeepsHeldTemplatesValidAndTakesNewText) {
    write("T/Inner", R"({"name": "Inner", "components": [{"type": "Probe", "hits": 1}]})");
    write("T/Outer", R"({"name": "Outer", "children": [{"template": "T/Inner"}]})");
    Template* outer = Template::load("T/Outer");
    Template* inner = Template::load("T/Inner");
    ASSERT_TRUE(outer && inner);
    // Outer's prototype is obtained while Inner's text still says 1; the clone further down is
    // made after that text has changed.
    ASSERT_NE(outer->prototype(), nullptr);

    write("T/Inner", R"({"name": "Inner", "components": [{"type": "Probe", "hits": 2}]})");
    // Cleared after the rewrite, so that the next load of Inner reads the new text. The raw
    // pointers taken above stay usable across it.
    assets::clearCache();
    SceneObject* clone = outer->instantiate();  // still built from its own copy
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(Template::load("T/Inner"), inner) << "the same object, refreshed";
    EXPECT_EQ(inner->prototype()->getComponent<Probe>()->hits, 2);
}

#if SW_ASSERTS_ON
// Probe was already declared at static initialisation, so this is the second time. A death test
// runs its statement in a child process, which leaves the registry of this one untouched.
TEST(ComponentRegistry, ASecondDeclarationUnderOneNameIsAProgrammerError) {
    EXPECT_DEATH(SW_REGISTER_COMPONENT(Probe), "a component type declared twice under one name");
}
#endif
