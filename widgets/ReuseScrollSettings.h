// Settings shared by the recycling scroll list and its cells.
#pragma once
#include "engine/Enum.h"

enum class Direction { Horizontal = 0, Vertical = 1 };
BRACKMOOR_ENUM(Direction, Horizontal, Vertical)

// The corner of the content where position 0 lies.
enum class StartPoint { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };
BRACKMOOR_ENUM(StartPoint, TopLeft, TopRight, BottomLeft, BottomRight)

struct ContentPadding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};
