// The profile's cloud functions: the shaman's four upgrade tracks, upgrade beads, and the skins
// and colours the player wears. Every amount comes from the shaman-upgrade table, the game
// settings, the title configuration and the player's stored records; a refusal writes nothing.
//
// Upgrades (ShamanUpgradeFunctions.cpp), "type" 0 Heart, 1 Attacker, 2 Tanker, 3 Helper:
//   "ShamanUpgradeWithBead" {"type"}: the track below the number of upgrade rows; the next row's
//       NeedBead beads ("UB") taken -> {"ShamanUpgradeData", "UpgradeBead", "Achievement",
//       "GrowQuest"?}.
//   "ShamanUpgradeWithAds" {"type"}: the same track check; the "ShamanUpgrade" cool-down past
//       -> {"AdsTime", "ShamanUpgradeData", "Achievement", "GrowQuest"?}.
//   "BuyUpgradeBead" {"buyCount"}: 1..UpgradeBeadMaxBuyCount; buyCount × UpgradeBeadPrice gems,
//       free first -> {"UpgradeBead", "FreeCash", "PayCash"}.
//   "GetFreeBeadWithAds": the "FreeBead" cool-down past; the configured beads
//       -> {"AdsTime", "UpgradeBead"}.
// Skins (SkinFunctions.cpp), stored as "SkinID" {skin id: {colour id: worn}}, colours from 1:
//   "ApplySkin" {"skinId", "colorId"}: a held skin and colour becomes the only one worn
//       -> {"SkinData"}.
//   "BuySkinColor" {"skinId", "colorId"}: a held skin, a colour 1..SkinColorMaxCount not held yet,
//       SkinColorBuyPrice gems; the colour is added, not worn -> {"SkinData", "FreeCash", "PayCash"}.
// "AdsTime" and "SkinData" are the whole stored records.
//
// Refusals: ERR_CHECK_CONDITION for an absent or mistyped member, a value out of range, beads
// short, a skin or colour not held; ERR_CANT_UPGRADE_OVER_MAX_LEVEL for a track at its top;
// ERR_NOT_AVAILABLE_YET while a cool-down runs; ERR_ALREADY_BUY for a colour held;
// ERR_NOT_ENOUGH_GEM when gems are short.
#pragma once

namespace server {

class BackendServer;

void RegisterShamanUpgradeFunctions(BackendServer& server);
void RegisterSkinFunctions(BackendServer& server);

inline void RegisterProfileFunctions(BackendServer& server) {
    RegisterShamanUpgradeFunctions(server);
    RegisterSkinFunctions(server);
}

}  // namespace server
