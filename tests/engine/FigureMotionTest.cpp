// How each animation moves a figure: its pose over one pass.
#include "engine/FigureMotion.h"

#include <algorithm>
#include <cmath>

#include <string>

#include <gtest/gtest.h>

using engine::FigureMotion;
using engine::FigurePose;

namespace {
// The pose at `share` of a pass of a one-second animation.
FigurePose At(const char* animation, float share, bool loop = true, std::optional<float> event = std::nullopt) {
    return FigureMotion::Pose(animation, share, 1.0f, loop, event);
}

// The largest and smallest of a pose's field over a pass, sampled finely.
std::pair<float, float> Range(const char* animation, float FigurePose::*field, bool loop = true,
                              std::optional<float> event = std::nullopt) {
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i <= 200; ++i) {
        float v = At(animation, i / 200.0f, loop, event).*field;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return {lo, hi};
}
}  // namespace

TEST(FigureMotionTest, EachAnimationMovesAsItsNameSays) {
    struct Case {
        const char* animation;
        float FigurePose::*field;
        float least, most;  // what the field must at least reach (below, above) over a pass
    };
    for (const Case& c : {
             Case{"idle", &FigurePose::scaleY, 0.98f, 1.02f},    // breathing
             Case{"idle2", &FigurePose::lean, -2, 2},           // and a sway
             Case{"walk", &FigurePose::dy, 0, 0.05f},           // a bob
             Case{"attack", &FigurePose::dx, -0.05f, 0.25f},    // back, then a lunge forward
             Case{"hit", &FigurePose::flash, 0, 0.9f},          // a flash
             Case{"skill", &FigurePose::glow, 0, 0.9f},         // a glowing pulse
             Case{"skill1", &FigurePose::scaleX, 1, 1.1f},
             Case{"summon", &FigurePose::glow, 0, 0.9f},
             Case{"upgrade", &FigurePose::scaleY, 1, 1.08f},
             Case{"lose", &FigurePose::lean, -85, 0},           // a fall backwards
             Case{"lose", &FigurePose::alpha, 0.3f, 1},         // and a fade
             Case{"win", &FigurePose::dy, 0, 0.15f},            // hops
         }) {
        SCOPED_TRACE(c.animation);
        bool loop = std::string(c.animation) != "lose" && std::string(c.animation) != "hit";
        auto [lo, hi] = Range(c.animation, c.field, loop);
        EXPECT_LE(lo, c.least);
        EXPECT_GE(hi, c.most);
    }
    // Walking and hopping never sink into the ground; a hit knocks back, never forward.
    EXPECT_GE(Range("walk", &FigurePose::dy).first, 0);
    EXPECT_GE(Range("win", &FigurePose::dy).first, 0);
    EXPECT_LE(Range("hit", &FigurePose::dx, false).second, 1e-6f);
}

TEST(FigureMotionTest, AnAttackLungesFurthestAtItsBlowAndEndsWhereItBegan) {
    for (float blow : {0.3f, 0.5f, 0.7f}) {
        SCOPED_TRACE(blow);
        FigurePose at = FigureMotion::Pose("attack", blow, 1.0f, false, blow);
        for (float t : {0.0f, blow - 0.1f, blow + 0.1f, 1.0f})
            EXPECT_GT(at.dx, FigureMotion::Pose("attack", t, 1.0f, false, blow).dx) << t;
        EXPECT_NEAR(FigureMotion::Pose("attack", 0, 1.0f, false, blow).dx, 0, 1e-4);
        EXPECT_NEAR(FigureMotion::Pose("attack", 1, 1.0f, false, blow).dx, 0, 1e-4);
    }
    // The blow is found in the animation's own time: 0.3 s of a 0.6 s attack is its middle.
    EXPECT_EQ(FigureMotion::Pose("attack", 0.3f, 0.6f, false, 0.3f), FigureMotion::Pose("attack", 0.5f, 1.0f, false, 0.5f));
}

TEST(FigureMotionTest, ALoopRepeatsItsPassAndAOnceOnlyAnimationHoldsItsEnd) {
    // A loop's pose after whole passes is its pose at the start: no jump at the seam.
    for (const char* name : {"idle", "idle2", "walk", "win", "skill"}) {
        SCOPED_TRACE(name);
        FigurePose start = FigureMotion::Pose(name, 0.25f, 0.8f, true);
        FigurePose later = FigureMotion::Pose(name, 0.25f + 3 * 0.8f, 0.8f, true);
        EXPECT_NEAR(start.dy, later.dy, 1e-4);
        EXPECT_NEAR(start.scaleY, later.scaleY, 1e-4);
        EXPECT_NEAR(start.lean, later.lean, 1e-3);
        FigurePose end = FigureMotion::Pose(name, 0.8f, 0.8f, true), begin = FigureMotion::Pose(name, 0, 0.8f, true);
        EXPECT_NEAR(end.dy, begin.dy, 1e-4);
        EXPECT_NEAR(end.scaleY, begin.scaleY, 1e-4);
    }
    // A lost shaman stays down and faded.
    FigurePose fallen = FigureMotion::Pose("lose", 1.5f, 1.5f, false);
    EXPECT_EQ(FigureMotion::Pose("lose", 9, 1.5f, false), fallen);
    EXPECT_NEAR(fallen.lean, -90, 1e-3);
    EXPECT_LT(fallen.alpha, 0.3f);
    // After its flash a hit is over: nothing lit.
    EXPECT_NEAR(FigureMotion::Pose("hit", 5, 0.4f, false).flash, 0, 1e-4);
}

TEST(FigureMotionTest, AnUnknownOrBrokenAnimationHoldsStill) {
    const FigurePose still;
    EXPECT_EQ(FigureMotion::Pose("dance", 0.3f, 1, true), still);
    EXPECT_EQ(FigureMotion::Pose("", 0.3f, 1, true), still);
    EXPECT_EQ(FigureMotion::Pose("walk", 0.3f, 0, true), still) << "no length";
    EXPECT_EQ(FigureMotion::Pose("walk", std::nanf(""), 1, true), still);
}
