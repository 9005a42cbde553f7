// A shine played over a full bar, supplied by the interface-effects package and given by the caller.
#pragma once

class ShineEffect {
public:
    virtual ~ShineEffect() = default;
    // Starts the shine again from its beginning.
    virtual void PlayFromStart() = 0;
};
