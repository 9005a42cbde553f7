// One square of a skill's range preview, laid out by the battle screen: it draws the border line on
// each side where the range ends (the neighbour on that side is not in the range). Lines start
// hidden; the square takes its tile scale when it starts.
#pragma once
#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector.h"
#include "framework/CanvasBehaviour.h"
#include "framework/EnumList.h"

enum class RangeTileDirection { Top = 0, Bottom = 1, Right = 2, Left = 3 };
BRACKMOOR_ENUM(RangeTileDirection, Top, Bottom, Right, Left)

class RangeTiles : public CanvasBehaviour {
public:
    using Direction = EnumList<RangeTileDirection, engine::Ref<engine::GameObject>>;

    void Start() override;

    // Each flag says the neighbour on that side also belongs to the range; a side's line shows
    // exactly when its flag is false.
    void SetupLines(bool isTop, bool isBottom, bool isRight, bool isLeft);

    Direction mLines;
    engine::Vector2 mTileScale{3.15f, 3.15f};
};
