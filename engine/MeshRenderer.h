// The renderer of a figure (a skeleton or an animated sprite on the same object): its draw order
// among the world's figures. Figures are drawn by ascending sortingOrder, so a higher order stands
// in front; among equal orders the figure higher on the screen stands behind.
#pragma once
#include "engine/GameObject.h"

namespace engine {

class MeshRenderer : public Component {
public:
    int sortingOrder = 0;
};

}  // namespace engine
