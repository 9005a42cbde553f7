// Music and interface sound ids. Their numbers name the clip slots of the sound manager; there
// is no music 7.
#pragma once
#include "engine/Enum.h"

enum class BgmSoundType { None = 0, Title = 1, Main = 2, Loading = 3, Battle = 4, BattleVictory = 5, BattleDefeat = 6, Gacha = 8 };
BRACKMOOR_ENUM(BgmSoundType, None, Title, Main, Loading, Battle, BattleVictory, BattleDefeat, Gacha)

enum class EffectSoundType { None = 0, Button = 1, CardButton = 2, WindowOpen = 3, WindowClose = 4, GotChaGetItem = 5, Upgrade = 6 };
BRACKMOOR_ENUM(EffectSoundType, None, Button, CardButton, WindowOpen, WindowClose, GotChaGetItem, Upgrade)
