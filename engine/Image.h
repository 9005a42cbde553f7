// An interface image: a sprite by name, a tint, a fill amount kept within 0..1 for bars, and a
// greyed flag for controls drawn as unavailable.
#pragma once
#include <cmath>
#include <string>

#include "engine/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };

    std::string sprite;  // empty: no sprite
    Type type = Type::Simple;
    bool greyed = false;

    float FillAmount() const { return mFillAmount; }
    void SetFillAmount(float amount) {
        if (std::isnan(amount)) amount = 0;
        mFillAmount = amount < 0 ? 0 : amount > 1 ? 1 : amount;
    }
    bool HasSprite() const { return !sprite.empty(); }

private:
    float mFillAmount = 1;
};

}  // namespace engine
