// The authored level records: their fields as designers write them, and the check of rotation steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/CircleData.h"
#include "levels/GameMode.h"
#include "platform/core/JsonText.h"

using namespace sw;

namespace {

// Parses JSON text for the tests below and reports a syntax error as a failure of its own, apart
// from a rejected record. The tests feed the parsed values to the record readers, compare fields,
// written text and error messages, and run the rotation check on steps built in code. Reading
// enforces the ranges and field names, while checkRotationSteps separately finds steps that could
// not turn as written. A syntax error does not stop the caller, which still gets the returned
// value.
Json parse(const std::string& text) {
    std::string err;
    Json j = text::parseJson(text, err);
    EXPECT_EQ(err, "") << text;
    return j;
}

}  // namespace

TEST(LevelRecords, ATargetDescriptionReadsAsAuthoredAndWritesBackTheSame) {
    const std::string authored = R"({"totalKnife": 9,
        "RandomRotation": [{"time": 1.5, "z": -120, "curve": "easeInOut"}, {"time": 0.25, "z": 90}],
        "RandomLevels": [{"applePosibility": 0.25, "AppleAngles": [0, 270], "KnifeAngles": [-90, 450]}]})";
    CircleData d;
    std::string err;
    ASSERT_TRUE(fromJson(parse(authored), d, err)) << err;
    EXPECT_EQ(d.totalKnife, 9);
    ASSERT_EQ(d.RandomRotation.size(), 2u);
    EXPECT_FLOAT_EQ(d.RandomRotation[0].time, 1.5f);
    EXPECT_FLOAT_EQ(d.RandomRotation[0].z, -120);
    // Both curves pass through 0.5 at half time, so this value alone cannot tell them apart; the
    // samples at 0.1 do.
    EXPECT_FLOAT_EQ(d.RandomRotation[0].curve.evaluate(0.5f), 0.5f) << "an ease in and out is halfway at half time";
    EXPECT_LT(d.RandomRotation[0].curve.evaluate(0.1f), 0.1f) << "and slow at the start, unlike the default line";
    EXPECT_FLOAT_EQ(d.RandomRotation[1].curve.evaluate(0.1f), 0.1f) << "a step without a curve turns evenly";
    ASSERT_EQ(d.RandomLevels.size(), 1u);
    EXPECT_FLOAT_EQ(d.RandomLevels[0].applePosibility, 0.25f);
    EXPECT_EQ(d.RandomLevels[0].AppleAngles, (std::vector<float>{0, 270}));
    // Angles outside 0 to 360 are kept as written: 450 is not reduced to 90, nor is -90 turned
    // into 270.
    EXPECT_EQ(d.RandomLevels[0].KnifeAngles, (std::vector<float>{-90, 450}));

    // Reads the written text into a second record and writes that again. Equal texts mean that
    // nothing was lost or changed on the way.
    CircleData again;
    ASSERT_TRUE(fromJson(parse(toJsonText(d)), again, err)) << err;
    EXPECT_EQ(toJsonText(again), toJsonText(d));
    // Compares parsed values, so spacing and number format in the written text do not matter.
    EXPECT_EQ(parse(toJsonText(d)).at("RandomLevels").at(0).at("KnifeAngles"), parse("[-90, 450]"));
}

// Each row breaks one rule. In [90, 721] only the second angle is out of range, so every element
// has to be checked. The last row has a valid value under a misspelt key, as names are
// case-sensitive, and it must be refused rather than ignored.
TEST(LevelRecords, AValueOutsideWhatADesignerMayGiveNamesItsField) {
    const struct {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"totalKnife": 51})", "totalKnife"},
        {R"({"totalKnife": -1})", "totalKnife"},
        {R"({"RandomRotation": [{"time": 61}]})", "time"},
        {R"({"RandomRotation": [{"z": 3601}]})", "z"},
        {R"({"RandomLevels": [{"applePosibility": 1.5}]})", "applePosibility"},
        {R"({"RandomLevels": [{"AppleAngles": [90, 721]}]})", "AppleAngles"},
        {R"({"RandomLevels": [{"KnifeAngles": [-361]}]})", "KnifeAngles"},
        {R"({"RandomLevels": [{"appleAngles": [90]}]})", "appleAngles"},
    };
    for (const auto& c : cases) {
        CircleData d;
        std::string err;
        EXPECT_FALSE(fromJson(parse(c.json), d, err)) << c.json;
        // Only the field name is looked for, so the rest of the message can be reworded freely.
        EXPECT_NE(err.find(c.field), std::string::npos) << c.json << " gave: " << err;
    }
}

TEST(LevelRecords, TheModeReadsByNameOrNumber) {
    const struct {
        const char* json;
        bool ok;
        GameMode mode;
    } cases[] = {{R"("Challenge")", true, GameMode::Challenge}, {"1", true, GameMode::Challenge},
                 {R"("Normal")", true, GameMode::Normal},       {"0", true, GameMode::Normal},
                 {R"("Boss")", false, GameMode::Normal}};
    for (const auto& c : cases) {
        GameMode m = GameMode::Normal;
        LoadContext ctx;
        std::string err;
        EXPECT_EQ(Codec<GameMode>::read(parse(c.json), m, ctx, err), c.ok) << c.json;
        // After a failed read the mode means nothing; the one in the "Boss" row only fills the
        // column.
        if (c.ok) {
            EXPECT_EQ(m, c.mode) << c.json;
        }
    }
    EXPECT_STREQ(gameModeName(GameMode::Challenge), "Challenge");
    EXPECT_STREQ(gameModeName(GameMode::Normal), "Normal");
}

// A rotation step goes the short way round, so a step of half a turn or more would turn backwards.
TEST(LevelRecords, TheRotationCheckNamesEveryStepThatCannotTurnAsAuthored) {
    // The rows sit close to both limits: 179.9 degrees passes and 180 does not, in either
    // direction, and 0.01 s passes while 0 does not. The last row breaks both rules and must give
    // both messages, time first.
    const struct {
        float time, z;
        std::vector<std::string> errors;
    } cases[] = {
        {1, 179.9f, {}},
        {0.01f, -179.9f, {}},
        {1, 0, {}},
        {0, 90, {"at[0].time: must be above 0 seconds"}},
        {-1, 90, {"at[0].time: must be above 0 seconds"}},
        {1, 180, {"at[0].z: 180 degrees would turn the short way round; split it into steps under 180"}},
        {1, -180, {"at[0].z: -180 degrees would turn the short way round; split it into steps under 180"}},
        {2, 360, {"at[0].z: 360 degrees would turn the short way round; split it into steps under 180"}},
        {0, 200,
         {"at[0].time: must be above 0 seconds",
          "at[0].z: 200 degrees would turn the short way round; split it into steps under 180"}},
    };
    for (const auto& c : cases) {
        RotationVariation step;
        step.time = c.time;
        step.z = c.z;
        std::vector<std::string> errors;
        checkRotationSteps({step}, "at", errors);
        EXPECT_EQ(errors, c.errors) << "time " << c.time << ", z " << c.z;
    }

    // Each problem names its own step.
    RotationVariation fine, bad;
    // Only z is changed, so a default step has to pass the check by itself; otherwise there would
    // be more than two errors.
    bad.z = -270;
    std::vector<std::string> errors;
    checkRotationSteps({fine, bad, fine, bad}, "Circle.RandomRotation", errors);
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 can match only at the start, so this is a test for the prefix. The
    // index in it counts all steps, including the good ones.
    EXPECT_EQ(errors[0].rfind("Circle.RandomRotation[1].z: -270 degrees", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("Circle.RandomRotation[3].z: -270 degrees", 0), 0u) << errors[1];
}
