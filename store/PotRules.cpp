/*
 * Picks the pots out of the store table and maps a chest type to its video and its cool-down key.
 * The two switches must stay in step, or a pot would play one video and wait for another's
 * cool-down.
 */
#include "store/PotRules.h"

#include <string>

#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/GameDef.h"

// The pointers lead into DataManager's table, so they hold only while its rows stay in place.
std::vector<const StoreProto*> PotRows() {
    std::vector<const StoreProto*> rows;
    for (const auto& [id, row] : DataManager::Stores())
        if (row.SellType == SellType::Ads && row.ChestID != 0) rows.push_back(&row);
    return rows;
}

const ChestProto* PotChestOf(const StoreProto& row) {
    const ChestProto* chest = DataManager::Chests().Find(row.ChestID);
    if (!chest)
        engine::Log::Error("Store row " + std::to_string(row.ID) + " names chest " + std::to_string(row.ChestID) +
                           ", which the chest table lacks");
    return chest;
}

AdsType PotAdsType(ChestType chest) {
    switch (chest) {
        case ChestType::Gold: return AdsType::Gold;
        case ChestType::Silver: return AdsType::Silver;
        // A Star chest, for example, ends here and is watched with the Bronze video.
        default: return AdsType::Bronze;
    }
}

const char* PotCoolDownKey(ChestType chest) {
    switch (chest) {
        case ChestType::Gold: return GameDef::StringDef::ADS_GOLD_POT;
        case ChestType::Silver: return GameDef::StringDef::ADS_SILVER_POT;
        default: return GameDef::StringDef::ADS_BRONZE_POT;
    }
}

bool IsPotReady(ChestType chest) {
    const UserManager* model = UserManager::Instance.Get();
    return model && model->IsAdsAvailable(PotCoolDownKey(chest));
}
