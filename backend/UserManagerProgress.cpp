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

// Copies the records of one difficulty and sorts them by stage number; records with equal numbers
// keep the map's key order.
StageList RecordsOfLevel(const std::map<int, StageData>& records, StageLevel level) {
    StageList list;
    for (const auto& [key, record] : records)
        if (record.Level() == level) list.emplace_back(key, record);
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.second.StageNum < b.second.StageNum; });
    return list;
}

}  // namespace

// Looks the row up by the current Level, so it follows a level change without any cached copy.
const ::StatProto* UserManager::StatProto() const { return DataManager::Stats().Find(Level); }

StageList UserManager::CurrentStageList(StageLevel level) const { return RecordsOfLevel(mCurrentStageList, level); }

StageList UserManager::CurrentReverseList(StageLevel level) const { return RecordsOfLevel(mCurrentReverseList, level); }

namespace {

// Reduces each record to its key, stage number and star count, the form the shared opening rule
// takes, so normal and reverse stages are judged by the same code.
std::optional<StageOpenRule::Record> FurthestOf(const StageList& list) {
    std::vector<StageOpenRule::Record> records;
    records.reserve(list.size());
    for (const auto& [key, record] : list) records.push_back({key, record.StageNum, record.StarCount});
    return StageOpenRule::Furthest(records);
}

}  // namespace

std::optional<StageOpenRule::Record> UserManager::FurthestStage(StageLevel level) const {
    return FurthestOf(CurrentStageList(level));
}

std::optional<StageOpenRule::Record> UserManager::FurthestReverse(StageLevel level) const {
    return FurthestOf(CurrentReverseList(level));
}

// A difficulty without a record is passed on as an empty optional, which leaves the first stage to
// the opening rule.
int UserManager::CurrentStage(StageLevel level) const { return StageOpenRule::CurrentStage(FurthestStage(level), level); }

int UserManager::CurrentReverseStage(StageLevel level) const {
    return StageOpenRule::CurrentReverseStage(FurthestReverse(level), level);
}

// Gives the first step, in id order, whose IsNormalBuy is false. With step 1 bought and steps 2
// and 3 not, that is step 2; with all three bought it is step 3. The pointer leads into the map,
// so do not keep it across a new set-up, which replaces the map's content.
const ::ShamanPassData* UserManager::CurrentPassData() const {
    if (ShamanPassData.empty()) return nullptr;
    for (const auto& [id, step] : ShamanPassData)
        if (!step.IsNormalBuy) return &step;
    return &ShamanPassData.rbegin()->second;
}

// True at the first uncleared achievement that has reached its row's Count: with a Count of 50, 50
// points are enough and 49 are not. An achievement without a row is passed over.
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
    // Without a row the name is just the underscore and the suffix, so callers still get a string.
    if (!row) {
        engine::Log::Error("The skin " + std::to_string(skinId) + " has no row");
        return "_" + suffix;
    }
    return row->ResourcesName + "_" + suffix;
}

bool UserManager::IsAdsAvailable(const std::string& key) const {
    auto it = AdsTime.find(key);
    if (it == AdsTime.end()) return true;
    // Now is local time, so the stored end is converted before subtracting. With 30 seconds left
    // the result is 30 and the video is blocked; at 0 it is free.
    return (it->second.ToLocalTime() - engine::DateTime::Now()).TotalSeconds() <= 0;
}

// Each of these checks has its own key, so one cool-down does not hold up another.
bool UserManager::IsCanOpenBronzeAds() const { return IsAdsAvailable(GameDef::StringDef::ADS_BRONZE_POT); }
bool UserManager::IsCanOpenSilverAds() const { return IsAdsAvailable(GameDef::StringDef::ADS_SILVER_POT); }
bool UserManager::IsCanOpenGoldAds() const { return IsAdsAvailable(GameDef::StringDef::ADS_GOLD_POT); }
bool UserManager::IsCanGetRechargeHeart() const { return IsAdsAvailable(GameDef::StringDef::ADS_RECHARGE_HEART); }
bool UserManager::IsCanGetDailySummonInit() const { return IsAdsAvailable(GameDef::StringDef::ADS_DAILY_SUMMON_INIT); }
bool UserManager::IsCanOpenShamanUpgradeAds() const { return IsAdsAvailable(GameDef::StringDef::ADS_SHAMAN_UPGRADE); }
bool UserManager::IsCanGetRechargePVP() const { return IsAdsAvailable(GameDef::StringDef::ADS_FREE_PVP_TICKET); }
