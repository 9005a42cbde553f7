// Widens a camera's view on screens taller than the reference aspect, so that the reference width
// stays in view; on the reference aspect or a wider screen the camera keeps its defaults. Set once.
#pragma once
#include "engine/GameObject.h"
#include "engine/Vector.h"

class CamRatioFitter : public engine::Component {
public:
    engine::Vector2 m_ScreenRatio{9, 16};  // width : height
    float m_DefaultFov = 20;               // degrees, at the reference aspect
    float m_DefaultOrthoSize = 10;

    float CollectRatioOrthographic() const;
    float CollectRatioPerspective() const;

    void Awake() override;

private:
    // How much taller than the reference the screen is (1 at the reference); 0 keeps the defaults.
    float TallerFactor() const;
};
