// An orthographic camera: the world rectangle it shows (twice its size high, the reference aspect
// wide, centred on its object) maps onto the reference-resolution screen. Cameras are found by tag:
// "MainCamera" for Main(), "GlobalCamera" for the interface camera that outlives scenes.
#pragma once
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace engine {

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // degrees; kept for screens that fit it, not used for mapping
    float depth = 0;             // drawing order among cameras, lowest first

    // The first live camera whose object has the tag "MainCamera"; null when none.
    static Camera* Main();
    static Camera* FindByTag(std::string_view tag);
    // Live cameras, lowest depth first (creation order among equals).
    static std::vector<Camera*> AllCameras();

    // Screen points are in reference-resolution pixels, origin bottom-left; z is kept.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    float Aspect() const;
    float PixelsPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
