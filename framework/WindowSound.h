// The open and close sounds of a window or dialog.
#pragma once
#include "engine/GameObject.h"

class WindowSound : public engine::Component {
public:
    void PlayOpenSound();
    void PlayCloseSound();
};
