#include "engine/Camera.h"

#include <algorithm>

#include "engine/Screen.h"
#include "engine/World.h"

namespace engine {

Camera* Camera::Main() { return FindByTag("MainCamera"); }

Camera* Camera::FindByTag(std::string_view tag) {
    Camera* found = nullptr;
    World::Current().ForEachLive([&](Component& c) {
        if (found) return;
        auto* camera = dynamic_cast<Camera*>(&c);
        if (camera && camera->gameObject().tag == tag) found = camera;
    });
    return found;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    World::Current().ForEachLive([&](Component& c) {
        if (auto* camera = dynamic_cast<Camera*>(&c)) cameras.push_back(camera);
    });
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

float Camera::Aspect() const { return Screen::kReferenceWidth / Screen::kReferenceHeight; }

float Camera::PixelsPerUnit() const {
    return orthographicSize > 0 ? Screen::kReferenceHeight / (2 * orthographicSize) : 1;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 eye = transform().Position();
    float k = PixelsPerUnit();
    return {(world.x - eye.x) * k + Screen::kReferenceWidth / 2, (world.y - eye.y) * k + Screen::kReferenceHeight / 2,
            world.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 eye = transform().Position();
    float k = PixelsPerUnit();
    return {(screen.x - Screen::kReferenceWidth / 2) / k + eye.x, (screen.y - Screen::kReferenceHeight / 2) / k + eye.y,
            screen.z};
}

}  // namespace engine
