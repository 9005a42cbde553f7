// A curve over time given by keys: each key has a time, a value and the slopes going in and out
// of it. Between two keys the value follows a cubic Hermite segment; before the first key and
// after the last the curve holds the end value. A curve without keys answers 0.
//
//   AnimationCurve rise = AnimationCurve::EaseInOut(0, 0, 1, 1.2f);
//   float y = rise.Evaluate(t);     // t in 0..1
//
// Scene components carry their curves as values (floating texts, for one); evaluating allocates
// nothing and reads the keys in time order, so a curve may be evaluated every frame.
#pragma once
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are kept sorted by time (a stable sort: keys of one time keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // One value everywhere.
    static AnimationCurve Constant(float value);

    float Evaluate(float time) const;
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return mKeys; }

private:
    std::vector<Keyframe> mKeys;
};

}  // namespace engine
