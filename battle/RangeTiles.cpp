/*
 * Scales the square from its tile scale at start, and on each setup call shows or hides the border
 * lines from the four neighbour flags.
 */
#include "battle/RangeTiles.h"

void RangeTiles::Start() { transform().localScale = {mTileScale.x, mTileScale.y, 0}; }

void RangeTiles::SetupLines(bool isTop, bool isBottom, bool isRight, bool isLeft) {
    const std::pair<RangeTileDirection, bool> sides[] = {{RangeTileDirection::Top, isTop},
                                                         {RangeTileDirection::Bottom, isBottom},
                                                         {RangeTileDirection::Right, isRight},
                                                         {RangeTileDirection::Left, isLeft}};
    // A side with no line object is passed over.
    for (auto [side, inRange] : sides)
        if (auto* line = mLines[side].Get()) line->SetActive(!inRange);
}
