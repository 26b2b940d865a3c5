/*
 * Checks how curves are read from JSON and evaluated, and the easing functions beside them. A
 * curve comes as a key list or a preset name through curveFromJson, which returns false and fills
 * an error text on bad input; evaluate then gives the value at a time. Expected numbers are worked
 * out from the Hermite formula or from the slopes between keys.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Curve.h"

using namespace sw;
using nlohmann::json;

namespace {

// A failed read is reported but does not stop the test, so the caller goes on with whatever curve
// is left.
AnimationCurve parse(const char* text) {
    AnimationCurve c;
    std::string err;
    EXPECT_TRUE(curveFromJson(json::parse(text), c, err)) << err;
    return c;
}

TEST(Curve, AuthoredKeysAreCubicHermiteSegments) {
    // Two keys with tangents: value and slope are met at the keys.
    AnimationCurve c = parse(R"({"keys": [[0, 0, 0, 2], [2, 1, 0.5, 0.5]]})");
    EXPECT_FLOAT_EQ(c.evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.evaluate(2), 1);
    // Hermite at s = 0.5 over dt = 2: 0.5*p0 + 0.125*dt*m0 + 0.5*p1 - 0.125*dt*m1.
    EXPECT_NEAR(c.evaluate(1), 0.5f + 0.125f * 2 * 2 - 0.125f * 2 * 0.5f, 1e-5f);
    const float h = 1e-3f;
    EXPECT_NEAR((c.evaluate(h) - c.evaluate(0)) / h, 2.0f, 1e-2f) << "leaves the first key with its out tangent";
    EXPECT_NEAR((c.evaluate(2) - c.evaluate(2 - h)) / h, 0.5f, 1e-2f) << "reaches the last with its in tangent";
    // Clamped outside the keys.
    EXPECT_FLOAT_EQ(c.evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.evaluate(5), 1);
}

TEST(Curve, KeysWithoutTangentsGetSmoothOnes) {
    AnimationCurve c = parse(R"({"keys": [[0, 0], [0.5, 1], [1, 0]]})");
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_FLOAT_EQ(c.keys[1].inTangent, 0.0f) << "a peak is flat";
    // With no key before it, the first one takes the slope to the next: (1 - 0) / 0.5 = 2.
    EXPECT_FLOAT_EQ(c.keys[0].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 1.0f);
    // Halfway up the segment the value is 0.5 + 0.125 * 0.5 * 2 = 0.625, above the straight line's
    // 0.5.
    EXPECT_GT(c.evaluate(0.25f), 0.5f);
    // One given tangent serves both sides.
    AnimationCurve one = parse(R"({"keys": [[0, 0, 1], [1, 1, 1]]})");
    EXPECT_FLOAT_EQ(one.keys[0].outTangent, 1.0f);
    EXPECT_NEAR(one.evaluate(0.3f), 0.3f, 1e-6f) << "unit tangents on a unit rise are a straight line";
}

TEST(Curve, PresetsByName) {
    struct Case {
        const char* name;
        float at, want;
    };
    // The outSine value at 0.5 is the sine of 45 degrees, 0.7071.
    for (Case c : {Case{"linear", 0.25f, 0.25f}, Case{"easeInOut", 0.5f, 0.5f}, Case{"outSine", 0.5f, 0.70710678f},
                   Case{"outBounce", 1, 1}, Case{"outBounce", 0, 0}}) {
        SCOPED_TRACE(c.name);
        AnimationCurve curve;
        std::string err;
        ASSERT_TRUE(curveFromJson(json(c.name), curve, err)) << err;
        EXPECT_NEAR(curve.evaluate(c.at), c.want, 2e-3f);
    }
}

TEST(Curve, BadDataIsNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (Case c : {Case{R"("wobbly")", "unknown curve preset \"wobbly\""}, Case{R"(3)", "expected a curve preset"},
                   Case{R"({"keys": []})", "at least one key"}, Case{R"({"keys": [[0]]})", "keys[0]"},
                   Case{R"({"keys": [[0, 0], [0, 1]]})", "keys[1]: times must increase"},
                   Case{R"({"keys": [[0, "x"]]})", "expected numbers"}}) {
        SCOPED_TRACE(c.text);
        AnimationCurve curve;
        std::string err;
        EXPECT_FALSE(curveFromJson(json::parse(c.text), curve, err));
        // Messages are matched in part, so a case needs only the piece that names the fault.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// OutBack and OutElastic pass 1 on the way, so the ends are checked and not the range between.
TEST(Curve, EasingEnds) {
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
                   Ease::OutBack, Ease::OutBounce, Ease::OutElastic}) {
        SCOPED_TRACE(int(e));
        EXPECT_NEAR(ease(e, 0), 0.0f, 1e-6f);
        EXPECT_NEAR(ease(e, 1), 1.0f, 1e-6f);
        EXPECT_NEAR(ease(e, 2), 1.0f, 1e-6f) << "clamped";
    }
}

}  // namespace
