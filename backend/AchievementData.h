// Progress of one achievement or growth quest; answers and the player model keep maps of it
// keyed by the achievement or quest id.
#pragma once
#include "engine/Json.h"

struct AchievementData {
    int ID = 0;
    int Point = 0;
    bool Clear = false;  // the reward was taken
};
BRACKMOOR_JSON(AchievementData, (ID, "ID"), (Point, "Point"), (Clear, "Clear"))
