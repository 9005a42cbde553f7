// Routes touches by where they land, as a finger's: a tap reaches the topmost graphic taking
// touches (root canvases by sort order, then drawing order; what a scroll view holds only inside
// its viewport) and the nearest live button, toggle or field on or above it. Drags move a scroll
// view and reach DragHandler components; raw touches (down, drag moves, up) reach PointerHandler
// components, and so does a touch held in place (Press, Release). A real pointer's down comes as
// its own Press; its Tap or DragBegin, marked afterPress, then brings no second down. Typed text
// goes to the field tapped last. Scripted input takes the same road (engine/ScreenTouch.h).
#pragma once
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Vector.h"

namespace engine {

class InputField;

class UiInput {
public:
    // Listens to the engine's input; once per engine (a second call replaces the first).
    static void Install();

    // The topmost graphic at a screen point (reference pixels) that takes touches; null when none.
    static Graphic* Raycast(Vector2 point);
    static bool IsPointerOverUi(Vector2 point) { return Raycast(point) != nullptr; }
    // A tap at a point: returns the control that was reached (it may have refused the tap when not
    // interactable), or null.
    static Component* Tap(Vector2 point);
    // The field that typed text goes to (the last one tapped).
    static InputField* FocusedField();
    // Where the last touch was (reference pixels).
    static Vector2 PointerPosition();
};

}  // namespace engine
