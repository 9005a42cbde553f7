// Colours the labels of a snapping picker's entries: the snapped one on, the others off.
#pragma once
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

class uScrollSnapTextColorChange : public engine::Component {
public:
    engine::Ref<engine::GameObject> container;
    engine::Color OnColor = engine::Color::White(), OffColor = engine::Color::White();
    void OnSnap(int idx);
};
