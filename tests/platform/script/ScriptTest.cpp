// The script parser: good scripts in both layouts with their times, and a table of bad steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/script/Script.h"

using namespace sw;
using namespace sw::script;

namespace {

// A parse failure is recorded without ending the test, and an empty script comes back. Callers
// therefore assert the number of steps before they index into them.
Script parseOk(const std::string& text) {
    std::string error;
    auto s = parse(text, "t.json", error);
    EXPECT_TRUE(s) << error;
    return s ? *s : Script{};
}

}  // namespace

// "at" sets the time, "after" adds to the previous step's time, and a step with neither shares
// that time. A wait carries the time at which it ends: 1.5 + 1.0 gives 2.5, then "after" 0.5 gives
// 3.0, which the D key inherits until "at" 4 takes over for the rest.
TEST(ScriptParse, AnArrayOfStepsWithAbsoluteRelativeAndWaitedTimes) {
    Script s = parseOk(R"([
        {"at": 1.5, "tap": [360, 400]},
        {"click": "Canvas/Menu/Play"},
        {"wait": 1.0},
        {"after": 0.5, "key": "escape", "up": true},
        {"key": "D", "down": true},
        {"at": 4, "key": "Space"},
        {"press": [0, 0]}, {"move": [720, 1280]}, {"release": [10.5, 20.25]}
    ])");
    ASSERT_EQ(s.steps.size(), 9u);
    const double at[] = {1.5, 1.5, 2.5, 3.0, 3.0, 4.0, 4.0, 4.0, 4.0};
    for (size_t i = 0; i < s.steps.size(); ++i) {
        EXPECT_DOUBLE_EQ(s.steps[i].at, at[i]) << "step " << i + 1;
        EXPECT_EQ(s.steps[i].number, int(i) + 1);
        EXPECT_EQ(s.steps[i].line, 0) << "an array has no lines to name";
    }
    EXPECT_EQ(s.steps[0].action, Action::Tap);
    EXPECT_EQ(s.steps[0].point, Vec2(360, 400));
    EXPECT_EQ(s.steps[1].action, Action::Click);
    EXPECT_EQ(s.steps[1].path, "Canvas/Menu/Play");
    EXPECT_EQ(s.steps[2].action, Action::Wait);
    EXPECT_EQ(s.steps[3].key, input::Key::Escape) << "key names ignore case";
    EXPECT_EQ(s.steps[3].motion, KeyMotion::Up);
    EXPECT_EQ(s.steps[4].motion, KeyMotion::Down);
    // A key step with neither "down" nor "up" is a whole stroke, both in one step.
    EXPECT_EQ(s.steps[5].motion, KeyMotion::Stroke);
    EXPECT_EQ(s.steps[6].action, Action::Press);
    // The points [0, 0] and [720, 1280] both parse, so the edges of the screen count as on it.
    EXPECT_EQ(s.steps[7].action, Action::Move);
    EXPECT_EQ(s.steps[8].action, Action::Release);
    EXPECT_EQ(s.steps[8].point, Vec2(10.5f, 20.25f));
}

TEST(ScriptParse, JsonLinesSkipBlankAndCommentLinesAndKeepTheirLineNumbers) {
    Script s = parseOk("# back key twice\n\n{\"at\": 2, \"key\": \"Back\"}\r\n  // then quit\n{\"after\": 1, \"key\": \"Escape\"}");
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].line, 3);
    EXPECT_EQ(s.steps[1].line, 5);
    EXPECT_DOUBLE_EQ(s.steps[1].at, 3.0);
    EXPECT_EQ(describe(s.steps[1]), "step 2 (line 5)");
}

// Each message is matched as a part of the error, so most rows leave out the file name and give
// only the words that matter to them. When adding a rule to the parser, add a row with the
// smallest script that breaks it.
TEST(ScriptParse, BadScriptsNameTheFileTheStepAndTheFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "t.json: no steps"},
        {"[]", "t.json: no steps"},
        {"[{\"at\": 1, \"tap\": [1, 2]},", "t.json: not valid JSON"},
        {"{\"tap\": [1, 2]}\n\n{\"tap\": [1, 2]", "t.json: step 2 (line 3): not valid JSON"},
        {"[1]", "t.json: step 1: a step must be an object"},
        {R"([{"tap": [1, 2]}, {"at": 1, "tapp": [1, 2]}])", "t.json: step 2: unknown key \"tapp\" (known: at, after"},
        {R"([{"at": 1}])", "step 1: no action"},
        {R"([{"tap": [1, 2], "click": "A"}])", "step 1: \"click\" and \"tap\" together: one action a step"},
        {R"([{"at": 1, "after": 1, "tap": [1, 2]}])", "\"at\" and \"after\" together"},
        {R"([{"at": -1, "tap": [1, 2]}])", "\"at\" must be a number of seconds, 0 or more, not -1"},
        {R"([{"after": "soon", "tap": [1, 2]}])", "\"after\" must be a number of seconds"},
        {R"([{"at": 2, "tap": [1, 2]}, {"at": 1, "tap": [1, 2]}])", "step 2: \"at\": 1 is before the previous step's time (2 s)"},
        {R"([{"wait": -0.5}])", "\"wait\" must be a number of seconds"},
        {R"([{"at": 1, "wait": 1}])", "\"wait\" takes no \"at\""},
        {R"([{"tap": [800, 10]}])", "\"tap\" must lie on the 720 x 1280 screen, not [800,10]"},
        {R"([{"press": [1]}])", "\"press\" must be a screen point [x, y]"},
        {R"([{"move": ["a", 1]}])", "\"move\" must be a screen point"},
        {R"([{"click": ""}])", "\"click\" must be a control's object path"},
        {R"([{"click": 3}])", "\"click\" must be a control's object path"},
        {R"([{"key": "Escap"}])", "unknown key name \"Escap\""},
        {R"([{"key": 27}])", "\"key\" must be a key name"},
        {R"([{"key": "A", "down": true, "up": true}])", "\"down\" and \"up\" together"},
        {R"([{"key": "A", "up": "yes"}])", "\"up\" must be true or false"},
        {R"([{"tap": [1, 2], "up": true}])", "\"down\" and \"up\" belong to a \"key\" step"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.text, "t.json", error)) << c.text;
        // Print the whole error on a mismatch, as the table row shows just the expected fragment.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n  said: " << error;
    }
}

TEST(ScriptLoad, ReadsAFileAndRefusesAMissingOne) {
    auto dir = std::filesystem::temp_directory_path() / ("sw-script-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before load() reads it.
    std::ofstream(dir / "ok.jsonl") << "{\"at\": 0.5, \"key\": \"Escape\"}\n";
    std::string error;
    auto s = load(dir / "ok.jsonl", error);
    ASSERT_TRUE(s) << error;
    // A loaded script is named after its full path, the same text that begins the load errors
    // below.
    EXPECT_EQ(s->name, (dir / "ok.jsonl").string());
    EXPECT_EQ(s->steps.size(), 1u);

    // The same error string is reused on purpose: the exact comparisons hold only if each failure
    // replaces the old text instead of adding to it.
    EXPECT_FALSE(load(dir / "missing.json", error));
    EXPECT_EQ(error, (dir / "missing.json").string() + ": cannot read the script file (No such file or directory)");
    // A folder exists, so it gets a reason of its own instead of the system's text for a missing
    // file.
    EXPECT_FALSE(load(dir, error)) << "a folder is no script";
    EXPECT_EQ(error, dir.string() + ": cannot read the script file (not a regular file)");
    std::filesystem::remove_all(dir);
}
