// Sort order of the owned-card lists; the card screens use it and the game save keeps the last one.
#pragma once
#include "engine/Enum.h"

enum class CardSettingSort { Level = 0, Elixir = 1, Grade = 2, GradeDescending = 3 };
BRACKMOOR_ENUM(CardSettingSort, Level, Elixir, Grade, GradeDescending)
