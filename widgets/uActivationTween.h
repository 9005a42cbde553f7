// Restarts the position tweens, then the scale tweens, of its object each time the object is shown.
#pragma once
#include "engine/GameObject.h"

class uActivationTween : public engine::Component {
public:
    void OnEnable() override;
};
