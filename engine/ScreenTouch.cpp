/*
 * Turns an object path into a simulated touch. The search accepts an object only when the control
 * it aims at has a visible centre, and that centre then goes through the hit test. Visibility and
 * hit test are judged apart, so a touch can be built on a control and still land on something
 * covering it; Reached tells the two apart. No press is delivered here.
 */
#include "engine/ScreenTouch.h"

#include <sstream>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Collider2D.h"
#include "engine/InputField.h"
#include "engine/ObjectPath.h"
#include "engine/PointerHandler.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Toggle.h"
#include "engine/UiInput.h"

namespace engine {
namespace {

bool UnderCanvas(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

bool IsLiveControl(const GameObject& o) {
    if (auto* b = o.GetComponent<Button>(); b && b->IsActiveAndEnabled()) return true;
    if (auto* t = o.GetComponent<Toggle>(); t && t->IsActiveAndEnabled()) return true;
    if (auto* f = o.GetComponent<InputField>(); f && f->IsActiveAndEnabled()) return true;
    return false;
}

// The cast finds components of whatever class that also derive from PointerHandler. A disabled one
// doesn't count, so the search can go on to the children.
bool HasHandler(const GameObject& o) {
    for (auto& c : o.Components())
        if (!c->IsDestroyed() && c->Enabled() && dynamic_cast<PointerHandler*>(c.get())) return true;
    return false;
}

// Depth first: the first active object on or under `object` that `is` takes.
template <typename F>
GameObject* FirstBelow(GameObject& object, F&& is) {
    // An inactive or destroyed object cuts off its whole subtree.
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return nullptr;
    if (is(object)) return &object;
    for (auto& child : object.Children())
        if (auto* found = FirstBelow(*child, is)) return found;
    return nullptr;
}

// Falls back step by step: a Handler aim without a live handler looks for a control, and without
// one the named object itself is returned, so there is always a target.
GameObject& AimAt(GameObject& named, ScreenTouch::Aim aim) {
    if (aim == ScreenTouch::Aim::Handler)
        if (auto* handler = FirstBelow(named, HasHandler)) return *handler;
    if (auto* control = FirstBelow(named, IsLiveControl)) return *control;
    return named;
}

// What the hit test gives a touch at `point`: the interface first, then the world beneath it.
GameObject* HitAt(Vector2 point) {
    // Whatever graphic is hit ends the test, so interface lying over a world object takes its
    // touch.
    if (Graphic* g = UiInput::Raycast(point)) return &g->gameObject();
    Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    Collider2D* hit = Collider2D::Raycast(*camera, point);
    return hit ? &hit->gameObject() : nullptr;
}

std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

// Walks up from what was hit: a label inside the named button counts, a panel around the button
// does not. A null hit gives false.
bool ScreenTouch::Reached() const {
    for (const GameObject* o = reached; o; o = o->Parent())
        if (o == named) return true;
    return false;
}

std::string ScreenTouch::Describe(std::string_view verb) const {
    return std::string(verb) + " " + (named ? FullPath(*named) : std::string("nothing")) + " at (" + Number(point.x) + "," +
           Number(point.y) + ") reached " + (reached ? FullPath(*reached) : std::string("nothing"));
}

std::optional<Vector2> ShownCentre(const GameObject& object) {
    if (!IsShown(object)) return std::nullopt;
    Vector2 centre;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        if (!UnderCanvas(object) || CanvasGroup::EffectiveAlpha(object) <= 0) return std::nullopt;
        centre = rect->ScreenRect().Center();
        // Only the centre is tested, so a half-scrolled control still counts while its middle
        // shows. An empty clip sets no limit.
        if (auto clip = ScrollRect::ClipAbove(object); clip && !clip->Contains(centre)) return std::nullopt;
    } else {
        auto* collider = object.GetComponent<Collider2D>();
        Camera* camera = Camera::Main();
        if (!collider || !collider->IsActiveAndEnabled() || !camera) return std::nullopt;
        Vector2 world = collider->WorldCenter();
        // The collider centre has only x and y; the object's own z supplies the depth for the
        // projection.
        Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, object.transform().Position().z});
        centre = {screen.x, screen.y};
    }
    // A centre at (360, 1300) is above the 1280 high screen and gives nothing.
    if (!Screen::ReferenceRect().Contains(centre)) return std::nullopt;
    return centre;
}

GameObject* FindShown(std::string_view path) {
    return FindNamedWhere(path, [](const GameObject& o) {
        // An object that is neither drawn nor in the world (a manager, a holder) is shown when active.
        if (!o.GetComponent<RectTransform>() && !o.GetComponent<Collider2D>()) return IsShown(o);
        return ShownCentre(o).has_value();
    });
}

std::optional<ScreenTouch> TouchNamed(std::string_view path, ScreenTouch::Aim aim) {
    // With several objects on one path, those whose control is hidden are passed over for a later
    // one that shows.
    GameObject* named = FindNamedWhere(path, [aim](const GameObject& o) {
        return ShownCentre(AimAt(const_cast<GameObject&>(o), aim)).has_value();
    });
    if (!named) return std::nullopt;
    ScreenTouch touch;
    touch.named = named;
    touch.control = &AimAt(*named, aim);
    // Holds a value because the search has just accepted this object through the same two calls.
    touch.point = *ShownCentre(*touch.control);
    touch.reached = HitAt(touch.point);
    return touch;
}

}  // namespace engine
