/*
 * Keeps a list of enabled cameras for lookup by tag or depth, and maps points between the world
 * and the reference screen. Cameras join the list in OnEnable and leave it in OnDisable; the list
 * holds weak references, so it doesn't keep a camera alive.
 */
#include "engine/Camera.h"

#include <algorithm>

#include "engine/Screen.h"

namespace engine {
namespace {
// Live cameras in the order they came live.
std::vector<std::weak_ptr<Camera>> gCameras;

// Visits live cameras in list order until f returns true. f must not enable or disable a camera,
// since that changes the vector being walked.
template <typename F>
void ForEachCamera(F&& f) {
    std::erase_if(gCameras, [](auto& w) { return w.expired(); });
    for (auto& w : gCameras)
        if (auto c = w.lock(); c && c->IsActiveAndEnabled())
            if (f(*c)) return;
}
}  // namespace

void Camera::OnEnable() { gCameras.push_back(std::static_pointer_cast<Camera>(shared_from_this())); }

void Camera::OnDisable() {
    // Expired entries are dropped in the same pass.
    std::erase_if(gCameras, [this](auto& w) { return w.expired() || w.lock().get() == this; });
}

Camera* Camera::Main() { return FindByTag("MainCamera"); }

Camera* Camera::FindByTag(std::string_view tag) {
    Camera* found = nullptr;
    ForEachCamera([&](Camera& c) {
        if (c.gameObject().tag == tag) found = &c;
        return found != nullptr;
    });
    return found;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    ForEachCamera([&](Camera& c) {
        cameras.push_back(&c);
        return false;
    });
    // The stable sort keeps cameras of equal depth in the order they were enabled.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

float Camera::Aspect() const { return Screen::kReferenceWidth / Screen::kReferenceHeight; }

float Camera::PixelsPerUnit() const {
    // At size 5 the view is 10 units high, so one unit spans a tenth of the reference height. The
    // fallback of 1 for a size of zero or less keeps ScreenToWorldPoint from dividing by zero.
    return orthographicSize > 0 ? Screen::kReferenceHeight / (2 * orthographicSize) : 1;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 eye = transform().Position();
    float k = PixelsPerUnit();
    // The camera's own position lands in the middle of the screen, hence the half-width and
    // half-height offsets, which ScreenToWorldPoint takes off again before scaling.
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
