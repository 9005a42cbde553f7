/*
 * Checks that a curve interpolates smoothly between its keys, holds the first or last value
 * outside them, and keeps its keys in time order, whether they are given at construction or added
 * later.
 */
#include <gtest/gtest.h>

#include "engine/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, EvaluatesBetweenKeysAndHoldsTheEndsOutside) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // Keys are given as time and value, then tangents. The eased curve from 0 to 1 follows 3t² -
    // 2t³, so at 0.1 it gives 0.03 - 0.002 = 0.028, well under the linear 0.1.
    const Case cases[] = {
        {"no keys", AnimationCurve(), 0.5f, 0},
        {"one key", AnimationCurve::Constant(0.7f), 3, 0.7f},
        {"linear middle", AnimationCurve::Linear(0, 0, 1, 2), 0.25f, 0.5f},
        {"linear before the first key", AnimationCurve::Linear(0, 1, 1, 0), -2, 1},
        {"linear after the last key", AnimationCurve::Linear(0, 1, 1, 0), 5, 0},
        {"ease middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease is slow at its start", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.1f, 0.028f},
        {"keys given out of order", AnimationCurve({{1, 10, 0, 0}, {0, 0, 0, 0}}), 0.5f, 5},
        {"three keys, second segment", AnimationCurve({{0, 0, 1, 1}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}), 0.75f, 0.5f},
        {"a step: two keys at one time", AnimationCurve({{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}}),
         0.75f, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-3f) << c.name;
}

TEST(AnimationCurveTest, AnAddedKeyTakesItsPlaceInTime) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 0);
    // Added last but earlier than the end key, so it must land at index 1.
    curve.AddKey({0.5f, 1, 0, 0});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(curve.Keys()[1].time, 0.5f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 1, 1e-6f);
}
