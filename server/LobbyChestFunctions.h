// The chests the lobby opens that nothing owes beforehand:
//
//   "OpenCreateGiftChest" {} -> {"Chest", "Tutorial": 4, "DailyQuest", "Achievement", "ShamanPass"?}
//       the new player's gift, at tutorial step 3 only (so once: the step moves on to 4); the
//       chest is the first chest row of kind CreateGift. Refused: ERR_ALREADY_GOT_GIFT past step 3,
//       ERR_CHECK_CONDITION before it or when the tables have no such chest.
//   "OpenStarChest" {} -> {"Chest", "TalismanCount", "DailyQuest", "Achievement", "ShamanPass"?}
//       takes the talismans a star chest needs (the setting OpenStarChestCount) and opens the first
//       chest row of kind Star. Refused: ERR_NOT_ENOUGH_POINT short of the need, ERR_CHECK_CONDITION
//       when the need is not positive (free chests without end) or there is no such chest.
// A refusal writes nothing.
#pragma once

namespace server {

class BackendServer;

void RegisterLobbyChestFunctions(BackendServer& server);

}  // namespace server
