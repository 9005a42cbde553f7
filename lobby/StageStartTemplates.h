// Templates of the start popups and the auto clear: the two start popups (stars, reward slots,
// the monster row with its hidden model slot, item slots, the video offer, auto clear and start),
// the auto-clear popup and its result. Controls carry their fields' names, array elements
// "<Field>_<i>"; buttons are named after their handlers ("Button_StartBattle").
#pragma once

namespace StageStartTemplates {
inline constexpr const char* POPUP_STAGE_START = "Prefab/UI/Main/PopupStageStart";
inline constexpr const char* POPUP_REVERSE_START = "Prefab/UI/Main/PopupReverseStart";
inline constexpr const char* POPUP_AUTO_CLEAR = "Prefab/UI/Main/PopupAutoClear";
inline constexpr const char* POPUP_AUTO_CLEAR_RESULT = "Prefab/UI/Main/PopupAutoClearResult";
// First clear, gold, experience and the largest drop group of the tables (7).
inline constexpr int REWARD_SLOTS = 10;
inline constexpr int AUTO_CLEAR_SLOTS = 8;
// The most distinct cards one answer holds: every drop of the largest group a card.
inline constexpr int RESULT_SLOTS = 8;
inline constexpr int ITEM_SLOTS = 3;
}  // namespace StageStartTemplates

void RegisterStageStartTemplates();
