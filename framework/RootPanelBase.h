// A scene's main screen: a panel the window stack takes in after each scene change, once the
// screen reports itself ready. It is visible as the scene built it and ignores the back key
// unless its screen says otherwise.
#pragma once
#include "framework/WindowBase.h"

class RootPanelBase : public WindowBase {
public:
    // Replaces the window's creation: no hiding, no ignore-parent, one input lock.
    void Awake() override;

    Type WindowType() const override { return Type::Panel; }
    void OnBackButton() override {}
    // A screen that builds itself over several frames answers false until it is done.
    virtual bool IsReady() const { return true; }
};
