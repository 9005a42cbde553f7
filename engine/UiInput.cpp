/*
 * Routes input events to controls, pointer handlers, drag handlers and scroll views. Install
 * registers OnInput as the listener, and OnInput passes each event on by its kind. Most routes
 * begin with Raycast, which finds the topmost graphic at a point, and then climb its ancestors to
 * the nearest object that can take the event. What must last between events is kept in the
 * variables below: gPressed from press to release, the drag's targets from DragBegin to DragEnd,
 * and gFocused until another field is tapped or Install runs again.
 */
#include "engine/UiInput.h"

#include <optional>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Canvas.h"
#include "engine/DragHandler.h"
#include "engine/CanvasGroup.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/PointerHandler.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Toggle.h"
#include "engine/World.h"

namespace engine {
namespace {
int gListener = 0;
Ref<ScrollRect> gDragged;
std::vector<Ref<Component>> gDragHandlers;  // the drag handlers of the object the current drag went to
// Where the current drag began, and where it is now.
Vector2 gDragPress, gDragPoint;
Ref<InputField> gFocused;
Ref<Component> gPressed;  // the pointer handler that heard the current touch go down
Vector2 gPressPosition, gPointer;

// The best graphic found so far in a walk; `graphic` stays null until one qualifies.
struct Hit {
    Graphic* graphic = nullptr;
    int sortOrder = 0;
    long drawIndex = -1;
};

// Walks objects in drawing order; `canvas` is the nearest canvas above (null outside any), `clip`
// where the scroll views above let things show.
void Collect(GameObject& object, Canvas* canvas, bool receives, std::optional<Rect> clip, Vector2 point,
             long& drawIndex, Hit& best) {
    // Returning here skips the children too, so an inactive parent hides its whole branch from
    // touches.
    if (object.IsDestroyed() || !object.ActiveSelf()) return;
    if (auto* own = object.GetComponent<Canvas>()) {
        if (!own->Enabled()) return;  // hidden with everything under it
        canvas = own;
        auto* raycaster = object.GetComponent<GraphicRaycaster>();
        // A nested canvas decides for itself: its own raycaster replaces the outer canvas's
        // setting, and a canvas without one still receives touches.
        receives = !raycaster || raycaster->Enabled();
    }
    // Counted for every active object reached, with or without graphics, and shared by the whole
    // walk, so a higher index means drawn later.
    ++drawIndex;
    if (canvas && receives) {
        for (auto* g : object.GetComponents<Graphic>()) {
            if (!g->raycastTarget || !g->IsActiveAndEnabled()) continue;
            auto* rect = object.GetComponent<RectTransform>();
            if (!rect || !rect->ScreenRect().Contains(point)) continue;
            if (!CanvasGroup::EffectiveBlocksRaycasts(object)) continue;
            int order = canvas->EffectiveSortOrder();
            // Sort order comes before drawing order: order 5 at index 3 beats order 2 at index 40.
            // Graphics on one object share an index, and the strict comparison keeps the first of
            // them.
            if (!best.graphic || order > best.sortOrder || (order == best.sortOrder && drawIndex > best.drawIndex))
                best = {g, order, drawIndex};
        }
    }
    // What a scroll view holds takes touches only where it shows, inside the viewport.
    if (auto* scroll = object.GetComponent<ScrollRect>(); canvas && scroll && scroll->IsActiveAndEnabled()) {
        // A view inside another shows only where both do, hence the intersection. The view's own
        // graphics were tested above, before this clip; only its children are cut off. `clip` is
        // passed by value, so siblings are not affected.
        if (auto view = scroll->ClipRect()) clip = clip ? Rect::Intersect(*clip, *view) : *view;
        if (clip && !clip->Contains(point)) return;
    }
    for (auto& child : object.Children()) Collect(*child, canvas, receives, clip, point, drawIndex, best);
}

// The nearest live control on the object or its ancestors.
Component* ControlAbove(GameObject* object) {
    // On one object a button comes before a toggle and a toggle before a field. A disabled control
    // is passed over and the climb goes on, but one that is merely not interactable still ends it.
    for (GameObject* o = object; o; o = o->Parent()) {
        if (auto* b = o->GetComponent<Button>(); b && b->IsActiveAndEnabled()) return b;
        if (auto* t = o->GetComponent<Toggle>(); t && t->IsActiveAndEnabled()) return t;
        if (auto* f = o->GetComponent<InputField>(); f && f->IsActiveAndEnabled()) return f;
    }
    return nullptr;
}

// Returns the control it was given even when that control did not react, and null for null, since
// dynamic_cast of null gives null.
Component* Press(Component* control) {
    if (auto* b = dynamic_cast<Button*>(control))
        b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(control))
        t->Click();
    else if (auto* f = dynamic_cast<InputField*>(control); f && f->IsInteractable())
        gFocused = Ref<InputField>(f);
    return control;
}

// Takes the first handler in component order. It is returned as a Component so that it can be held
// in a Ref.
Component* HandlerOn(GameObject& object) {
    for (auto& c : object.Components())
        if (!c->IsDestroyed() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    return nullptr;
}

// The pointer handler a touch at `point` goes to, or null.
Component* HandlerAt(Vector2 point) {
    // Any graphic hit shields the world behind it, even when nothing above it handles pointers.
    // Colliders are tried only when the raycast finds nothing.
    if (Graphic* g = UiInput::Raycast(point)) {
        for (GameObject* o = &g->gameObject(); o; o = o->Parent())
            if (auto* h = HandlerOn(*o)) return h;
        return nullptr;  // the interface took the touch
    }
    Camera* camera = Camera::Main();
    if (!camera) return nullptr;
    Vector3 world = camera->ScreenToWorldPoint({point.x, point.y, 0});
    auto hits = Collider2D::OverlapPointAll({world.x, world.y});
    // The latest made is drawn on top.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if (auto* h = HandlerOn((*it)->gameObject())) return h;
    return nullptr;
}

void PointerDown(Vector2 point) {
    // Kept for the whole touch, as later drag and release calls report it beside the current
    // point.
    gPressPosition = point;
    gPressed = Ref<Component>(HandlerAt(point));
    if (auto* h = dynamic_cast<PointerHandler*>(gPressed.Get())) h->OnPointerDown({point, point});
}

void PointerDrag(Vector2 point) {
    if (auto* h = dynamic_cast<PointerHandler*>(gPressed.Get())) h->OnDrag({point, gPressPosition});
}

void PointerUp(Vector2 point) {
    // The touch is forgotten before the handler is called, so anything the handler sets off finds
    // no press still held.
    auto pressed = gPressed;
    gPressed.Reset();
    if (auto* h = dynamic_cast<PointerHandler*>(pressed.Get())) h->OnPointerUp({point, gPressPosition});
}

ScrollRect* ScrollAt(Vector2 point) {
    Graphic* g = UiInput::Raycast(point);
    return g ? g->GetComponentInParent<ScrollRect>() : nullptr;
}

bool HasDragHandler(const GameObject& object) {
    for (auto& c : object.Components())
        if (!c->IsDestroyed() && dynamic_cast<DragHandler*>(c.get())) return true;
    return false;
}

// The nearest object on or above the topmost graphic at `point` that holds a scroll view or a
// drag handler; null when there is none.
GameObject* DragObjectAt(Vector2 point) {
    Graphic* g = UiInput::Raycast(point);
    // The climb stops at the first match: a drag handler inside a scroll view takes the drag, and
    // the outer view does not move.
    for (GameObject* o = g ? &g->gameObject() : nullptr; o; o = o->Parent())
        if (o->GetComponent<ScrollRect>() || HasDragHandler(*o)) return o;
    return nullptr;
}

void StartDrag(GameObject* object, ScrollRect* scroll, Vector2 press) {
    gDragged = Ref<ScrollRect>(scroll);
    gDragHandlers.clear();
    gDragPress = gDragPoint = press;
    if (object)
        for (auto& c : object->Components())
            if (!c->IsDestroyed() && dynamic_cast<DragHandler*>(c.get())) gDragHandlers.emplace_back(c.get());
    if (scroll) scroll->BeginDrag();
    // The press, the scroll view and the handlers are all recorded before the first callback. The
    // loop uses a copy because a callback may change the list, and Get() skips handlers gone by
    // then.
    for (auto& h : std::vector(gDragHandlers))
        if (auto* c = h.Get()) dynamic_cast<DragHandler*>(c)->OnBeginDrag({gDragPoint, gDragPress});
}

void OnInput(const InputEvent& e) {
    bool positional = e.kind != InputKind::Text && e.kind != InputKind::Key && e.kind != InputKind::Back;
    // Text, key and back events leave the last pointer position as it was.
    if (positional) gPointer = e.position;
    switch (e.kind) {
        case InputKind::Tap:
            // With afterPress set, an earlier Press event has already sent the pointer down.
            // Otherwise it is sent now, so that the release below has a handler to go to.
            if (!e.afterPress) PointerDown(e.position);
            PointerUp(e.position);
            // Comes after the release, so a pointer handler hears the touch end before a control
            // is clicked.
            UiInput::Tap(e.position);
            break;
        case InputKind::DragBegin: {
            if (!e.afterPress) PointerDown(e.position);
            GameObject* o = DragObjectAt(e.position);
            StartDrag(o, o ? o->GetComponent<ScrollRect>() : nullptr, e.position);
            break;
        }
        case InputKind::DragMove:
            // The handler that took the press hears the movement as well, whether or not a scroll
            // view or drag handler has the drag.
            PointerDrag(e.position);
            gDragPoint = e.position;
            if (auto* s = gDragged.Get()) s->Drag(e.delta);
            for (auto& h : std::vector(gDragHandlers))
                if (auto* c = h.Get()) dynamic_cast<DragHandler*>(c)->OnDrag({gDragPoint, gDragPress});
            break;
        case InputKind::DragEnd:
            gDragPoint = e.position;
            if (auto* s = gDragged.Get()) s->EndDrag();
            for (auto& h : std::vector(gDragHandlers))
                if (auto* c = h.Get()) dynamic_cast<DragHandler*>(c)->OnEndDrag({gDragPoint, gDragPress});
            // Cleared only after the end calls, which still need the targets; the pointer's
            // release comes last.
            gDragged.Reset();
            gDragHandlers.clear();
            PointerUp(e.position);
            break;
        case InputKind::Press:
            PointerDown(e.position);
            break;
        case InputKind::Release:
            PointerUp(e.position);
            break;
        case InputKind::Scroll:
            if (auto* s = ScrollAt(e.position)) s->ScrollBy(e.delta);
            break;
        case InputKind::Text:
            if (InputField* field = gFocused.Get()) field->Type(e.text);
            break;
        default:
            break;
    }
}
}  // namespace

void UiInput::Install() {
    // Removing the previous listener first lets Install run again without each event being handled
    // twice. Touch, drag and focus left from before are dropped with it.
    Input::RemoveListener(gListener);
    gDragged.Reset();
    gDragHandlers.clear();
    gFocused.Reset();
    gPressed.Reset();
    gListener = Input::AddListener(OnInput);
}

Graphic* UiInput::Raycast(Vector2 point) {
    auto& world = World::Current();
    Hit best;
    // One counter runs through both lists, so at equal sort order persistent objects lie above the
    // scene's. The walk starts without a canvas, and graphics outside any canvas are never hit.
    long drawIndex = 0;
    for (auto* roots : {&world.sceneRoots, &world.persistentRoots})
        for (auto& root : std::vector(*roots)) Collect(*root, nullptr, true, std::nullopt, point, drawIndex, best);
    return best.graphic;
}

Component* UiInput::Tap(Vector2 point) {
    // Casts afresh instead of reusing the press's target, so the tap goes to what is topmost now,
    // after any change the release made.
    Graphic* g = Raycast(point);
    return g ? Press(ControlAbove(&g->gameObject())) : nullptr;
}

InputField* UiInput::FocusedField() { return gFocused.Get(); }
Vector2 UiInput::PointerPosition() { return gPointer; }

}  // namespace engine
