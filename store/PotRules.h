// The rules the video pots share wherever they are offered (the pots popup, the pot preview and
// the store's tab): which store rows are pots, which video a pot is watched with and which
// cool-down it waits for. Both go by the pot's chest type, as the backend's do, never by the
// slot a pot happens to sit in.
#pragma once
#include <vector>

#include "backend/RequestEnums.h"
#include "data/StoreRows.h"

// The store rows sold for a video with a chest, in table order (the table lists Bronze, Silver,
// Gold).
std::vector<const StoreProto*> PotRows();
// The chest row of a store row; null (logged) when the tables have none.
const ChestProto* PotChestOf(const StoreProto& row);
// Gold pots are watched with the Gold video, Silver with Silver, every other pot with Bronze.
AdsType PotAdsType(ChestType chest);
// The "AdsTime" key of the pot's cool-down: "GoldPot", "SilverPot", else "BronzePot".
const char* PotCoolDownKey(ChestType chest);
// The pot's cool-down is absent or past (a missing player model: not ready).
bool IsPotReady(ChestType chest);
