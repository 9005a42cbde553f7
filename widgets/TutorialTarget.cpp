/*
 * Each placement resolves the target object, takes its rectangle in screen pixels, converts that
 * into units of the nearest RectTransform above this object, and writes anchors, position and,
 * with coverSize, size to its own rectangle. OnEnable and LateUpdate do this only while follow is
 * set; otherwise a caller has to run Place().
 */
#include "widgets/TutorialTarget.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/ObjectPath.h"
#include "engine/RectTransform.h"
#include "framework/ControlLookup.h"

namespace {
engine::RectTransform* RectAbove(engine::GameObject& object) {
    for (engine::GameObject* o = object.Parent(); o; o = o->Parent())
        if (auto* rect = o->GetComponent<engine::RectTransform>()) return rect;
    return nullptr;
}

// Only a target without a slash is looked for under first; a path, or a name not found there, goes
// to the scene search.
engine::GameObject* Find(engine::GameObject* first, const std::string& target) {
    if (first && target.find('/') == std::string::npos)
        if (auto* own = FindControlObject(*first, target)) return own;
    return engine::FindNamed(target, true);
}
}  // namespace

void TutorialTarget::OnEnable() {
    if (follow) Place();
}

void TutorialTarget::LateUpdate() {
    if (follow) Place();
}

bool TutorialTarget::Place(engine::GameObject* first) {
    engine::GameObject* found = object ? object.Get() : target.empty() ? nullptr : Find(first, target);
    if (!found || found == &gameObject()) return false;
    // A copy the hand points at is put on its own control first.
    if (auto* chained = found->GetComponent<TutorialTarget>(); chained && chained != this) chained->Place();
    auto* self = GetComponent<engine::RectTransform>();
    engine::RectTransform* space = RectAbove(gameObject());
    if (!self || !space) return false;
    engine::Rect goal;
    if (auto* to = found->GetComponent<engine::RectTransform>()) {
        goal = to->ScreenRect();
    } else {
        // A world object (a figure on the board): its point seen through the main camera.
        auto* camera = engine::Camera::Main();
        if (!camera) return false;
        engine::Vector3 at = camera->WorldToScreenPoint(found->transform().Position());
        goal = {at.x, at.y, 0, 0};
        // A point has no size to cover, so this returns before anything on the own rectangle has
        // changed.
        if (coverSize) return false;
    }
    engine::Rect room = space->ScreenRect();
    engine::Vector2 roomSize = space->Size();
    // Screen pixels per unit of the rectangle this one is placed in.
    float sx = roomSize.x != 0 ? room.width / std::abs(roomSize.x) : 1;
    float sy = roomSize.y != 0 ? room.height / std::abs(roomSize.y) : 1;
    // Anchors and pivot in the middle make the anchored position the distance between the two
    // centres. With a room 1080 pixels wide for 720 units sx is 1.5, so a goal 300 pixels wide
    // becomes 200 units, and offset is added in those units, not in pixels.
    self->anchorMin = self->anchorMax = self->pivot = {0.5f, 0.5f};
    if (coverSize) self->sizeDelta = {goal.width / sx, goal.height / sy};
    engine::Vector2 centre{goal.x + goal.width / 2, goal.y + goal.height / 2};
    engine::Vector2 roomCentre{room.x + room.width / 2, room.y + room.height / 2};
    self->SetAnchoredPosition({(centre.x - roomCentre.x) / sx + offset.x, (centre.y - roomCentre.y) / sy + offset.y});
    return true;
}
