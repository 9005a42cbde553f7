// Progress lookups, the season-pass step, the achievement badge, the skin name and the
// rewarded-video cool-downs of the player model.
#include <algorithm>

#include "backend/UserManager.h"
#include "backend/SkinChoice.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "framework/GameDef.h"

namespace {

using StageList = std::vector<std::pair<int, StageData>>;

StageList RecordsOfLevel(const std::map<int, StageData>& records, StageLevel level) {
    StageList list;
    for (const auto& [key, record] : records)
        if (record.Level() == level) list.emplace_back(key, record);
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second.StageNum < b.second.StageNum; });
    return list;
}

}  // namespace

const ::StatProto* UserManager::StatProto() const { return DataManager::Stats().Find(Level); }

StageList UserManager::CurrentStageList(StageLevel level) const { return RecordsOfLevel(mCurrentStageList, level); }

StageList UserManager::CurrentReverseList(StageLevel level) const { return RecordsOfLevel(mCurrentReverseList, level); }

int UserManager::CurrentStage(StageLevel level) const {
    StageList list = CurrentStageList(level);
    if (list.empty()) return 1;
    const auto& [key, last] = list.back();
    auto table = DataManager::Stages(level);
    if (table.empty()) {
        engine::Log::Error("There are no stages of level " + std::to_string(static_cast<int>(level)));
        return last.StageNum;
    }
    if (static_cast<int>(table.size()) < last.StageNum) return table.EntryAt(table.size() - 1).second.Stage;
    if (const StageProto* row = table.Find(key)) return row->Stage;
    engine::Log::Error("The stage record " + std::to_string(key) + " has no stage row");
    return last.StageNum;
}

int UserManager::CurrentReverseStage(StageLevel level) const {
    StageList list = CurrentReverseList(level);
    if (list.empty()) return 1;
    const auto& [key, last] = list.back();
    auto table = DataManager::Reverses(level);
    if (table.empty()) {
        engine::Log::Error("There are no reverse stages of level " + std::to_string(static_cast<int>(level)));
        return last.StageNum;
    }
    const ReverseProto* row = static_cast<int>(table.size()) < last.StageNum ? &table.EntryAt(table.size() - 1).second
                                                                             : table.Find(key);
    const StageProto* stage = row ? row->StageProto() : nullptr;
    if (stage) return stage->Stage;
    engine::Log::Error("The reverse record " + std::to_string(key) + " has no reverse or stage row");
    return last.StageNum;
}

const ::ShamanPassData* UserManager::CurrentPassData() const {
    if (ShamanPassData.empty()) return nullptr;
    for (const auto& [id, step] : ShamanPassData)
        if (!step.IsNormalBuy) return &step;
    return &ShamanPassData.rbegin()->second;
}

bool UserManager::CanGetAchievementItem() const {
    for (const auto& [id, achievement] : Achivements) {
        if (achievement.Clear) continue;
        const AchievementProto* row = DataManager::Achievements().Find(achievement.ID);
        if (row && achievement.Point >= row->Count) return true;
    }
    return false;
}

std::string UserManager::SkinName() const {
    auto [skinId, suffix] = ChooseSkin(HasSkin);
    const CharacterSkinProto* row = DataManager::CharacterSkins().Find(skinId);
    if (!row) {
        engine::Log::Error("The skin " + std::to_string(skinId) + " has no row");
        return "_" + suffix;
    }
    return row->ResourcesName + "_" + suffix;
}

bool UserManager::IsAdsAvailable(const std::string& key) const {
    auto it = AdsTime.find(key);
    if (it == AdsTime.end()) return true;
    return (it->second.ToLocalTime() - engine::DateTime::Now()).TotalSeconds() <= 0;
}

bool UserManager::IsCanOpenBronzeAds() const { return IsAdsAvailable(GameDef::StringDef::ADS_BRONZE_POT); }
bool UserManager::IsCanOpenSilverAds() const { return IsAdsAvailable(GameDef::StringDef::ADS_SILVER_POT); }
bool UserManager::IsCanOpenGoldAds() const { return IsAdsAvailable(GameDef::StringDef::ADS_GOLD_POT); }
bool UserManager::IsCanGetRechargeHeart() const { return IsAdsAvailable(GameDef::StringDef::ADS_RECHARGE_HEART); }
bool UserManager::IsCanGetDailySummonInit() const { return IsAdsAvailable(GameDef::StringDef::ADS_DAILY_SUMMON_INIT); }
bool UserManager::IsCanOpenShamanUpgradeAds() const { return IsAdsAvailable(GameDef::StringDef::ADS_SHAMAN_UPGRADE); }
bool UserManager::IsCanGetRechargePVP() const { return IsAdsAvailable(GameDef::StringDef::ADS_FREE_PVP_TICKET); }
