// Base of what an interface object draws (images, texts): a colour and whether touches stop on
// it. Only graphics take touches: a control is reached through a graphic on it or beneath it.
#pragma once
#include "engine/GameObject.h"
#include "engine/Vector.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

}  // namespace engine
