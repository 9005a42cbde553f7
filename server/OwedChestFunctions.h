// The cloud functions that open a chest the player is owed (OwedChests.h): chests of bought
// packages, coupons, cumulative-purchase rewards and the new-player gift ("OpenPackageChest"),
// of daily and special daily rewards and achievements ("OpenDailyRewardChest"), of growth quests
// and the honour-bell shop ("OpenChest"), of season-pass steps ("OpenShamanPassChest") and of
// endless-wave milestones ("OpenInfiniteWaveChest"). Every
// owed chest is one record, so any of them opens any owed chest, never one that is not owed.
//
//   "OpenPackageChest" / "OpenDailyRewardChest" / "OpenChest" / "OpenShamanPassChest" /
//   "OpenInfiniteWaveChest" {"chestId": n}
//       -> {"Chest": the opened chest (ChestRoll.h), "DailyQuest", "Achievement", "GrowQuest"?}
//   Refusals (nothing written): ERR_CHECK_CONDITION for a missing or mistyped "chestId", a chest
//   not owed, or a chest row the tables lack (logged).
#pragma once

namespace server {

class BackendServer;

void RegisterOwedChestFunctions(BackendServer& server);

}  // namespace server
