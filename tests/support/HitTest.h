// Presses the screen as a finger would: at the centre of a control's drawn rectangle, through the
// hit test (UiInput::Raycast), and says what the touch reached there, so a test fails when
// something else covers the control.
//
//   EXPECT_TRUE(Reaches("PopupPrepareStage/Tab_Normal")) << ReachedAt(CentreOf(...));
//   ASSERT_TRUE(PressAt("TutorialManager/Message"));
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/ObjectPath.h"
#include "engine/RectTransform.h"
#include "engine/UiInput.h"

namespace HitTest {

inline engine::Vector2 CentreOf(const engine::GameObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) return {-1, -1};
    engine::Rect r = rect->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The object path of what takes a touch at a point ("" when nothing does).
inline std::string ReachedAt(engine::Vector2 point) {
    engine::Graphic* hit = engine::UiInput::Raycast(point);
    if (!hit) return "";
    std::string path;
    for (const engine::GameObject* o = &hit->gameObject(); o; o = o->Parent()) path = "/" + o->Name() + path;
    return path;
}

inline bool IsWithin(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::GameObject* o = &object; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

// Whether a touch at the control's centre lands on it or on one of its children.
inline bool Reaches(const engine::GameObject& control) {
    engine::Graphic* hit = engine::UiInput::Raycast(CentreOf(control));
    return hit && IsWithin(hit->gameObject(), control);
}

inline engine::GameObject* Shown(const std::string& path) { return engine::FindNamed(path, true); }

// Taps the shown control of that path at its centre when the touch reaches it there.
inline bool PressAt(const std::string& path) {
    engine::GameObject* control = Shown(path);
    if (!control || !Reaches(*control)) return false;
    engine::UiInput::Tap(CentreOf(*control));
    return true;
}

}  // namespace HitTest
