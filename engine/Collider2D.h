// A 2D box or circle on an object (axis-aligned, scaled with the object, offset from it). In the
// trigger phase, pairs that started or stopped overlapping, with at least one trigger among them,
// are told to the TriggerReceiver components of both objects: enter once, exit once. A collider
// that is disabled, deactivated or destroyed leaves its contacts with an exit.
//
// A ray cast from a camera through a screen point (a tap on the board) meets the live colliders
// containing the world point under it; the first hit is the one nearest the camera in z (the
// smallest world z: cameras look along +z), then, among equals, the latest created collider.
#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace engine {

class Camera;

class Collider2D : public Component {
public:
    enum class Shape { Box, Circle };

    Shape shape = Shape::Box;
    Vector2 size{1, 1};  // box
    float radius = 0.5f;  // circle
    Vector2 offset;
    bool isTrigger = false;

    bool OverlapPoint(Vector2 world) const;
    // The shape's centre in the world (the object's position moved by the scaled offset).
    Vector2 WorldCenter() const { return Resolve().center; }
    bool Overlaps(const Collider2D& other) const;
    // Live colliders containing a world point, in the order they first came live.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 world);
    // The first collider a ray from `camera` through `screenPoint` (reference pixels) meets, or null.
    // Allocates nothing.
    static Collider2D* Raycast(const Camera& camera, Vector2 screenPoint);

    Collider2D();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct WorldShape {
        Vector2 center;
        Vector2 half;  // box
        float radius;  // circle
    };
    WorldShape Resolve() const;
    uint64_t mCreationOrder;
};

}  // namespace engine
