// Templates of the daily dungeon's popups: the weekday list (seven slots, Sunday first), its
// weekday slot and the start popup (three level tabs).
#pragma once

namespace DailyDungeonTemplates {

inline constexpr const char* SLOT = "Prefab/UI/Main/DailyDungeonSlot";
inline constexpr int SLOT_COUNT = 7;
inline constexpr int LEVEL_TABS = 3;

}  // namespace DailyDungeonTemplates

// For the game's start-up (RegisterModeTemplates calls it).
void RegisterDailyDungeonTemplates();
