// A value between a minimum and a maximum, kept within them and rounded when whole numbers are
// asked for; a change reaches onValueChanged unless set without notify.
#pragma once
#include "engine/Selectable.h"
#include "engine/Signal.h"

namespace engine {

class Slider : public Selectable {
public:
    Signal<float> onValueChanged;

    float MinValue() const { return mMin; }
    float MaxValue() const { return mMax; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return mWhole; }
    void SetWholeNumbers(bool whole);

    float Value() const { return mValue; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

private:
    void Set(float value, bool notify);
    float mMin = 0, mMax = 1, mValue = 0;
    bool mWhole = false;
};

}  // namespace engine
