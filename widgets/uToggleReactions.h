// Small reactions to a toggle's change event, bound in screen templates: pass the state to child
// toggles, swap objects, sprites, texts or text colours, and fire an index only when turned on.
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

using FireOnlyActiveToggleEvent = engine::Signal<int>;

// Sets every toggle on the own object and below (depth first) to the own toggle's state.
class uToggleChildAll : public engine::Component {
public:
    void OnToggleValueChanged();
};

// Follows the own toggle by itself: objOn shown while on, objOff while off.
class uToggleObjectChange : public engine::Component {
public:
    engine::Ref<engine::GameObject> objOn, objOff;
    void OnValueChange(bool on);
    void Awake() override;
};

class uToggleSpriteChange : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    std::string OnSprite, OffSprite;
    void OnValueChange(bool on);
};

// Reads the own toggle's state; the argument is not used.
class uToggleTextChange : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    std::string OnText, OffText;
    void OnValueChange(int ignored);
};

class uToggleTextColor : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    engine::Color OnTextColor = engine::Color::White(), OffTextColor = engine::Color::White();
    void OnValueChange(bool on);
};

class uToggleTextColorChange : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    engine::Color OnColor = engine::Color::White(), OffColor = engine::Color::White();
    void OnValueChange(bool on);
};

// Shows its target while the own toggle's state differs from isReverceActive, and raises
// fireOnlyActive(idx) only while the toggle is on.
class uFireOnlyActiveToggle : public engine::Component {
public:
    engine::Ref<engine::GameObject> objActiveTarget;
    bool isReverceActive = false;
    FireOnlyActiveToggleEvent fireOnlyActive;
    void OnValueChange(int idx);
};
