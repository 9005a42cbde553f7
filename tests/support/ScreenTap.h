// A player's finger for the tests of what a player presses: a named control is found and pressed
// as scripted input presses it (engine/ScreenTouch.h), at its drawn centre through the hit test,
// at once. The answer fails, saying why, when the control is not shown or something else takes
// the touch, so `ASSERT_TRUE(TapOnScreen("PopupNotice/Button_Close"))` names what covers it.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/Input.h"
#include "engine/ObjectPath.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ScreenTouch.h"
#include "engine/ScrollRect.h"
#include "engine/UiInput.h"

namespace screen_tap {

inline testing::AssertionResult Missed(std::string_view name, const std::optional<engine::ScreenTouch>& touch,
                                       std::string_view verb) {
    if (!touch) return testing::AssertionFailure() << name << " is not shown";
    return testing::AssertionFailure() << touch->Describe(verb);
}

}  // namespace screen_tap

// The tap, pressed at once (the control hears it before this returns).
inline testing::AssertionResult TapOnScreen(std::string_view name) {
    auto touch = engine::TouchNamed(name);
    if (!touch || !touch->Reached()) return screen_tap::Missed(name, touch, "tap");
    engine::UiInput::Tap(touch->point);
    return testing::AssertionSuccess();
}

// Whether a finger on the named control would reach it now.
inline bool Reachable(std::string_view name, engine::ScreenTouch::Aim aim = engine::ScreenTouch::Aim::Control) {
    auto touch = engine::TouchNamed(name, aim);
    return touch && touch->Reached();
}

// A player's wheel turns over the list that holds the named row until the row shows (a row below
// the fold is scrolled to before it is tapped); `frame` lets a frame pass after each turn.
template <typename Frame>
testing::AssertionResult ScrollIntoView(std::string_view name, Frame&& frame, int maxTurns = 10) {
    for (int turn = 0; turn < maxTurns; ++turn) {
        engine::GameObject* row = engine::FindNamed(name, true);
        if (!row) return testing::AssertionFailure() << name << " is not there to scroll to";
        auto* rect = row->GetComponent<engine::RectTransform>();
        auto clip = engine::ScrollRect::ClipAbove(*row);
        if (!rect || !clip) return testing::AssertionFailure() << name << " lies in no list";
        engine::Vector2 centre = rect->ScreenRect().Center();
        if (clip->Contains(centre)) return testing::AssertionSuccess();
        engine::InputEvent wheel;
        wheel.kind = engine::InputKind::Scroll;
        wheel.position = clip->Center();
        wheel.delta = clip->Center() - centre;  // moves the content so the row comes to the middle
        engine::Input::Post(std::move(wheel));
        frame();
    }
    return testing::AssertionFailure() << name << " did not come into its list's view";
}

// The tap once the control is shown and uncovered, as a player waits for a window to fade in or
// one closing to leave: `frame` lets one frame pass, up to `maxFrames` times (none when the
// control can be reached already).
template <typename Frame>
testing::AssertionResult TapWhenShown(std::string_view name, Frame&& frame, int maxFrames = 60) {
    for (int i = 0; i < maxFrames && !Reachable(name); ++i) frame();
    return TapOnScreen(name);
}

// A tap on the part of the named control that shows, for one that lies under something by design
// (a window's dim, tapped beside the window): the first point of a grid over its drawn rectangle
// where the hit test reaches it.
inline testing::AssertionResult TapWhereSeen(std::string_view name) {
    engine::GameObject* object = engine::FindShown(name);
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return testing::AssertionFailure() << name << " is not shown";
    engine::Rect drawn = engine::Rect::Intersect(rect->ScreenRect(), engine::Screen::ReferenceRect());
    if (auto clip = engine::ScrollRect::ClipAbove(*object)) drawn = engine::Rect::Intersect(drawn, *clip);
    constexpr int kSteps = 16;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            engine::Vector2 point{drawn.x + drawn.width * (i + 0.5f) / kSteps, drawn.y + drawn.height * (j + 0.5f) / kSteps};
            engine::Graphic* hit = engine::UiInput::Raycast(point);
            for (engine::GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->Parent())
                if (o == object) {
                    engine::UiInput::Tap(point);
                    return testing::AssertionSuccess();
                }
        }
    return testing::AssertionFailure() << name << " is covered wherever it is drawn";
}

// Where a finger pressing the named control goes down, when it reaches the control; a test posts
// its own touches there (a tap delivered with the next frame, a press held over frames).
inline testing::AssertionResult TouchPointOf(std::string_view name, engine::Vector2& point,
                                             engine::ScreenTouch::Aim aim = engine::ScreenTouch::Aim::Control) {
    auto touch = engine::TouchNamed(name, aim);
    if (!touch || !touch->Reached()) return screen_tap::Missed(name, touch, "touch");
    point = touch->point;
    return testing::AssertionSuccess();
}

// A tap on the named control posted as a finger's, for the next frame to deliver, once the
// control can be reached (`frame` lets a frame pass, as TapWhenShown).
template <typename Frame>
testing::AssertionResult PostTapWhenShown(std::string_view name, Frame&& frame, int maxFrames = 60) {
    for (int i = 0; i < maxFrames && !Reachable(name); ++i) frame();
    engine::Vector2 point;
    auto reached = TouchPointOf(name, point);
    if (reached) engine::Input::Post({engine::InputKind::Tap, point, {}, 0, {}});
    return reached;
}
