// The per-frame and end-of-frame steps walk only the components that have them, in creation
// order, and see changes made during the walk as a walk over every component would.
#include <gtest/gtest.h>

#include <functional>

#include "Probe.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/World.h"

using namespace sw;
using swtest::journal;
using swtest::Probe;

namespace {

// A probe that does something once, in the step it is told, after noting the step.
class Actor : public Probe {
public:
    std::function<void()> act;
    bool late = false;

protected:
    void onUpdate() override {
        Probe::onUpdate();
        if (!late) fire();
    }
    void onLateUpdate() override {
        Probe::onLateUpdate();
        if (late) fire();
    }

private:
    void fire() {
        if (auto f = std::exchange(act, nullptr)) f();
    }
};

// Steps it takes only from the class it derives from.
class Heir : public Actor {};

// A per-frame step only.
class UpdateOnly : public Component {
protected:
    void onUpdate() override { journal().push_back("u:update"); }
};

struct StepLists : ::testing::Test {
    void SetUp() override {
        engine::reset();
        journal().clear();
    }
    void TearDown() override { engine::reset(); }

    // The labels of one step's entries in the journal, in order; the journal is emptied.
    static std::string steps(const char* step) {
        std::string out;
        const std::string tail = std::string(":") + step;
        for (const std::string& e : journal())
            if (e.size() > tail.size() && e.compare(e.size() - tail.size(), tail.size(), tail) == 0)
                out += e.substr(0, e.size() - tail.size());
        journal().clear();
        return out;
    }
    static Probe* make(const char* label) {
        auto* p = world().create(label)->addComponent<Probe>();
        p->label = label;
        return p;
    }
};

}  // namespace

// Five probes a..e made in that order; c acts during the step, on another or on itself.
TEST_F(StepLists, ChangesDuringTheWalkAreSeenAsAWalkOverEveryComponentWouldSeeThem) {
    struct Case {
        const char* what;
        const char* asleep;  // disabled before the frame
        std::function<void(Probe* p[5])> act;
        const char* thisFrame;
        const char* nextFrame;
    };
    auto on = [](int i) { return [i](Probe* p[5]) { p[i]->setEnabled(true); }; };
    auto off = [](int i) { return [i](Probe* p[5]) { p[i]->setEnabled(false); }; };
    const Case cases[] = {
        {"a later one enabled", "d", on(3), "abcde", "abcde"},
        {"an earlier one enabled", "a", on(0), "bcde", "abcde"},
        {"a later one disabled", "", off(3), "abce", "abce"},
        {"an earlier one disabled", "", off(1), "abcde", "acde"},
        {"itself disabled", "", off(2), "abcde", "abde"},
        {"a later one off and on again", "",
         [](Probe* p[5]) {
             p[3]->setEnabled(false);
             p[3]->setEnabled(true);
         },
         "abcde", "abcde"},
        {"an earlier one off and on again", "",
         [](Probe* p[5]) {
             p[1]->setEnabled(false);
             p[1]->setEnabled(true);
         },
         "abcde", "abcde"},
        {"an earlier one enabled and a later one disabled", "a",
         [](Probe* p[5]) {
             p[0]->setEnabled(true);
             p[3]->setEnabled(false);
         },
         "bce", "abce"},
        {"a later object removed at once", "", [](Probe* p[5]) { world().destroyImmediate(p[3]->gameObject()); }, "abce", "abce"},
        {"an earlier object switched off", "", [](Probe* p[5]) { p[0]->gameObject()->setActive(false); }, "abcde", "bcde"},
        {"a later object switched on", "e", [](Probe* p[5]) { p[4]->gameObject()->setActive(true); }, "abcde", "abcde"},
        {"a new component made", "",
         [](Probe* p[5]) {
             p[1]->gameObject()->addComponent<Probe>()->label = "n";
         },
         "abcde", "abcden"},
    };
    for (const bool late : {false, true}) {
        const char* step = late ? "late" : "update";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + step);
            engine::reset();
            Probe* p[5];
            for (int i = 0; i < 5; ++i) {
                const char label[2] = {char('a' + i), 0};
                if (i == 2) {
                    auto* a = world().create(label)->addComponent<Actor>();
                    a->label = label;
                    a->late = late;
                    p[i] = a;
                } else {
                    p[i] = make(label);
                }
            }
            engine::frame(1.0f / 80);
            for (const char* s = c.asleep; *s; ++s) {
                Probe* q = p[*s - 'a'];
                if (*s == 'e') q->gameObject()->setActive(false);
                else q->setEnabled(false);
            }
            engine::frame(1.0f / 80);
            journal().clear();
            static_cast<Actor*>(p[2])->act = [&] { c.act(p); };
            engine::frame(1.0f / 80);
            EXPECT_EQ(steps(step), c.thisFrame);
            engine::frame(1.0f / 80);
            EXPECT_EQ(steps(step), c.nextFrame);
        }
    }
}

// Enabled in another order, across frames and after earlier components are gone (their places
// renumbered): the steps still come in creation order.
TEST_F(StepLists, StepsComeInCreationOrderWhateverTheOrderOfEnabling) {
    Probe* a = make("a");
    Probe* b = make("b");
    Probe* c = make("c");
    for (Probe* p : {a, b, c}) p->setEnabled(false);
    engine::frame(1.0f / 80);
    for (Probe* p : {c, b, a}) {
        p->setEnabled(true);
        engine::frame(1.0f / 80);
    }
    journal().clear();
    engine::frame(1.0f / 80);
    EXPECT_EQ(steps("update"), "abc");

    world().destroy(a->gameObject());
    world().destroy(b->gameObject());
    engine::frame(1.0f / 80);
    make("d");
    engine::frame(1.0f / 80);
    journal().clear();
    engine::frame(1.0f / 80);
    EXPECT_EQ(steps("update"), "cd");

    c->setEnabled(false);
    engine::frame(1.0f / 80);
    c->setEnabled(true);
    make("e");
    engine::frame(1.0f / 80);
    journal().clear();
    engine::frame(1.0f / 80);
    EXPECT_EQ(steps("update"), "cde");
}

// A class with a step of its own, one that inherits it, and one with only the per-frame step.
TEST_F(StepLists, AStepInheritedOrOfOneKindOnlyIsTaken) {
    make("a");
    world().create("h")->addComponent<Heir>()->label = "h";
    world().create("u")->addComponent<UpdateOnly>();
    engine::frame(1.0f / 80);
    engine::frame(1.0f / 80);
    journal().clear();
    engine::frame(1.0f / 80);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:update", "h:update", "u:update", "a:late", "h:late"}));
}
