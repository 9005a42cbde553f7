// A figure's draw order on the board: the index of the last board cell, in the cells sorted by y
// from the top down, whose y equals the figure's y; that is the number of board cells at or above
// the figure's row, less one. Lower figures are drawn in front. A figure on no board row keeps its
// order (false).
#pragma once
#include "engine/Vector.h"

template <typename Tiles>
bool BoardDrawOrder(const Tiles& tiles, float figureY, int& order) {
    int atOrAbove = 0;
    bool onRow = false;
    for (const auto& [cell, walkable] : tiles) {
        float y = static_cast<float>(cell.y);
        if (y >= figureY) ++atOrAbove;
        if (y == figureY) onRow = true;
    }
    if (onRow) order = atOrAbove - 1;
    return onRow;
}
