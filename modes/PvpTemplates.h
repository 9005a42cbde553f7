// Templates of the versus lobby and its record, reward and leaderboard popups.
#pragma once

namespace PvpTemplates {
inline constexpr const char* POPUP_PVP = "Prefab/UI/Main/PopupPVP";
inline constexpr const char* PVP_RANK = "Prefab/UI/Main/PopupPVPRank";
inline constexpr const char* PVP_REWARD = "Prefab/UI/Main/PopupPVPReward";
inline constexpr const char* INFINITE_WAVE_REWARD = "Prefab/UI/Main/PopupInfiniteWaveReward";
inline constexpr const char* PVP_RECORD = "Prefab/UI/Main/PopupPVPRecord";
inline constexpr const char* POPUP_RANK = "Prefab/UI/Main/PopupRank";
inline constexpr const char* RECORD_LIST_CELL = "Prefab/UI/Main/PVPRecordListCell";
inline constexpr int DECK_SLOTS = 5;
}  // namespace PvpTemplates

// For the game's start-up.
void RegisterPvpTemplates();
