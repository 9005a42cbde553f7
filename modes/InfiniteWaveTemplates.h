// Templates of the endless-wave window, of its milestone slot and of the milestone list cell.
#pragma once

namespace InfiniteWaveTemplates {

inline constexpr const char* PANEL = "Prefab/UI/Main/InfiniteWavePanel";
inline constexpr const char* REWARD_SLOT = "Prefab/UI/Main/InfiniteWaveRewardSlot";
inline constexpr const char* REWARD_LIST_CELL = "Prefab/UI/Main/InfiniteWaveRewardListCell";

}  // namespace InfiniteWaveTemplates

// The slot and the list cell (InfiniteWaveRewardTemplates.cpp).
void RegisterInfiniteWaveRewardTemplates();
// Those and the window, for the game's start-up (RegisterModeTemplates calls it).
void RegisterInfiniteWaveTemplates();
