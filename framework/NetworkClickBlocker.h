// The window that covers the screen while a backend call the player started is running: it takes
// every touch, ignores the back key and shows "Loading..." with its letters appearing one by one.
#pragma once
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/WindowBase.h"

class NetworkClickBlocker : public WindowBase {
public:
    static constexpr const char* LOADING = "Loading...";

    void Awake() override;
    Type WindowType() const override { return Type::Popup; }
    void OnBackButton() override {}

    // Shown: tracked on the stack, visible, the loading text animating. Hidden: off the stack,
    // invisible, the animation stopped.
    void SetVisible(bool isVisible);

private:
    engine::Routine CoLoadingText();
    engine::Ref<engine::Text> mText_Loading;
};
