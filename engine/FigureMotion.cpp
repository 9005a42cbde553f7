/*
 * Turns an animation's name and its played time into a drawing pose. FigureMotion::Pose first
 * reduces the time to a phase from 0 to 1, then chooses a motion function by name and hands it
 * that phase. The motions are shaped with Wave, Hump and Ease, and a field that a motion leaves
 * alone keeps its rest value from FigurePose. No state is kept between calls, so frames may be
 * asked for in whatever order.
 */
#include "engine/FigureMotion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

float Wave(float phase) { return std::sin(2 * kPi * phase); }
float Hump(float t) { return std::sin(kPi * std::clamp(t, 0.0f, 1.0f)); }  // 0 → 1 → 0
float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

FigurePose Breathing(float p) {
    FigurePose pose;
    pose.scaleY = 1 + 0.035f * Wave(p);
    pose.scaleX = 1 - 0.015f * Wave(p);
    return pose;
}

FigurePose Walk(float p) {
    FigurePose pose;
    pose.dy = 0.07f * std::abs(Wave(p));
    pose.lean = 5 * Wave(p);
    pose.scaleY = 1 - 0.03f * (1 - std::abs(Wave(p)));  // a little squash as each foot lands
    return pose;
}

// Back a little, forward to the blow at `strike` (a share of the pass), back home by the end.
FigurePose Attack(float p, float strike) {
    constexpr float kBack = -0.08f, kReach = 0.3f;
    // The wind-up takes the first 40% of the time before the blow: with a strike of 0.5 it ends at
    // phase 0.2. The stages meet at dx -0.08 and lean -4, then at 0.3 and 10, so changing one end
    // means changing its neighbour too.
    float windUp = 0.4f * strike;
    FigurePose pose;
    if (p < windUp) {
        pose.dx = kBack * Ease(p / windUp);
        pose.lean = -4 * Ease(p / windUp);
    } else if (p < strike) {
        float t = (p - windUp) / (strike - windUp);
        pose.dx = kBack + (kReach - kBack) * t * t;  // quickening into the blow
        pose.lean = -4 + 14 * t;
    } else {
        float t = strike < 1 ? (p - strike) / (1 - strike) : 1;
        pose.dx = kReach * (1 - Ease(t));
        pose.lean = 10 * (1 - Ease(t));
    }
    return pose;
}

FigurePose Hit(float p) {
    FigurePose pose;
    pose.flash = 1 - Ease(p);
    pose.dx = -0.08f * Hump(p);
    pose.lean = -6 * Hump(p);
    return pose;
}

FigurePose Pulse(float p, float swell) {
    FigurePose pose;
    float h = Hump(p);
    pose.scaleX = pose.scaleY = 1 + swell * h;
    pose.dy = 0.04f * h;
    pose.glow = h;
    return pose;
}

FigurePose Lose(float p) {
    FigurePose pose;
    // Ease clamps its argument, so the fall is over at phase 0.45 and the fade waits until 0.5,
    // ending at alpha 0.25.
    float fall = Ease(p / 0.45f);
    pose.lean = -90 * fall;
    pose.dy = -0.05f * fall;
    pose.alpha = 1 - 0.75f * Ease((p - 0.5f) / 0.5f);
    return pose;
}

FigurePose Win(float p) {
    FigurePose pose;
    float hop = std::abs(Wave(p));  // two hops a pass
    pose.dy = 0.22f * hop;
    pose.scaleY = 1 + 0.06f * hop - 0.06f * (1 - hop) * (1 - hop);
    pose.scaleX = 2 - pose.scaleY;
    return pose;
}
}  // namespace

FigurePose FigureMotion::Pose(std::string_view animation, float seconds, float duration, bool loop,
                              std::optional<float> eventTime) {
    // The negated test turns away a NaN duration as well as zero or less.
    if (!(duration > 0) || !std::isfinite(seconds)) return {};
    float p = loop ? std::fmod(std::max(seconds, 0.0f), duration) / duration : std::clamp(seconds / duration, 0.0f, 1.0f);
    if (animation == "idle") return Breathing(p);
    if (animation == "idle2") {
        FigurePose pose = Breathing(p);
        pose.lean = 4 * Wave(p);
        return pose;
    }
    if (animation == "walk") return Walk(p);
    if (animation == "attack") {
        // Keeping the strike within 0.1 to 0.9 leaves each stage of Attack some length, even for
        // an event at time 0.
        float strike = eventTime ? std::clamp(*eventTime / duration, 0.1f, 0.9f) : 0.5f;
        return Attack(p, strike);
    }
    if (animation == "hit") return Hit(p);
    if (animation == "skill" || animation == "skill1") return Pulse(p, 0.15f);
    if (animation == "summon" || animation == "upgrade") return Pulse(p, 0.12f);
    if (animation == "lose") return Lose(p);
    if (animation == "win") return Win(p);
    return {};
}

}  // namespace engine
