// Templates of the season board's pieces and of the previous-season popups. A hosting window's
// template builds its board with BuildSeasonBoard and binds it in its Awake:
//
//   auto* board = SeasonBoardTemplates::BuildSeasonBoard(root, window, names, {0, 40}, {600, 620});
//   // Awake: mBoard = GetComponent<SeasonBoard>(); mBoard->Setup(SeasonBoard::PVP(), ...)
#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/Vector.h"

class SeasonBoard;

namespace SeasonBoardTemplates {

inline constexpr const char* RANK_LIST_CELL = "Prefab/UI/Main/LeaderBoardRankListCell";
inline constexpr const char* PVP_RANK_REWARD = "Prefab/UI/Main/PopupPVPRankReward";
inline constexpr const char* INFINITE_WAVE_RANK_REWARD = "Prefab/UI/Main/PopupInfiniteWaveRankReward";
inline constexpr engine::Vector2 kRowSize{560, 90};

// The names the hosting window's fields give the board's controls.
struct BoardNames {
    std::string List = "ScrollView";          // the top list
    std::string OwnRow = "MyRank";            // the player's own row
    std::string Countdown = "Text_RemainTime";
};

// In `area` (a box of `size` at `offset` inside `parent`): the countdown on top, the top list and
// the own row at the bottom; the SeasonBoard component goes on `root`, the window's root.
SeasonBoard* BuildSeasonBoard(engine::GameObject& root, engine::GameObject& parent, const BoardNames& names,
                              engine::Vector2 offset, engine::Vector2 size);

}  // namespace SeasonBoardTemplates

// The row template and the two previous-season popups, for the game's start-up.
void RegisterSeasonBoardTemplates();
