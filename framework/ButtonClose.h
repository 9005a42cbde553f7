// Close buttons of a window. ButtonClose sits next to a button and closes the nearest window on
// its object or above; DimClosed sits on a window's dimmed background and closes the window on
// its parent object.
#pragma once
#include "engine/GameObject.h"

class ButtonClose : public engine::Component {
public:
    // Hooks the button on this object to Close.
    void Start() override;
    virtual void Close();

private:
    int mListener = 0;
};

class DimClosed : public ButtonClose {
public:
    // As ButtonClose, and darkens its image.
    void Start() override;
    void Close() override;
};
