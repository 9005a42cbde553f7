/*
 * Turns the JSON answer of a named cloud function into the matching typed record.
 * ResponseBase::Create looks the name up in one table, and the factory stored there parses the
 * JSON into the class chosen for that name; the record comes back as a ResponseBase pointer and is
 * not applied here. An unknown name and an unreadable answer both give null after an error is
 * logged, so callers have to check for it. KnownFunctions lists the names of the same table, and
 * ResponseErrorController::IsError tells whether an answer carries a game error and reports it.
 */
#include "backend/ResponseBase.h"

#include <map>

#include "backend/ResponseBattles.h"
#include "backend/ResponseCards.h"
#include "backend/ResponseChests.h"
#include "backend/ResponseQuests.h"
#include "backend/ResponseStore.h"

namespace {

using Factory = std::function<std::shared_ptr<ResponseBase>(const engine::Json&)>;

// Wraps ResponseBase::Parse<T> in one common signature, which is what lets factories for different
// answer classes sit in the same map. The lambda captures nothing; the class is fixed at compile
// time.
template <typename T>
Factory Of() {
    return [](const engine::Json& json) -> std::shared_ptr<ResponseBase> { return ResponseBase::Parse<T>(json); };
}

// The table is a local static: it is built on the first call, once even if several threads arrive
// together, and the returned reference stays valid afterwards.
const std::map<std::string, Factory, std::less<>>& Factories() {
    // Names may share a class when their answers are read alike: StartStageBattle,
    // StartReverseBattle and StartDailyDungeonBattle all parse as ResponseBattleStart. Keys must
    // match the function name exactly, case included, and be unique, since a map keeps one entry
    // per key. The transparent std::less<> lets find take a string_view without building a
    // std::string first.
    static const std::map<std::string, Factory, std::less<>> factories = {
        {"OpenChest", Of<ResponseOpenChest>()},
        {"OpenStageChest", Of<ResponseOpenStageChest>()},
        {"OpenReverseChest", Of<ResponseOpenStageChest>()},
        {"OpenDailyDungeonChest", Of<ResponseOpenStageChest>()},
        {"OpenDailyRewardChest", Of<ResponseOpenDailyRewardChest>()},
        {"OpenInfiniteWaveChest", Of<ResponseOpenInfiniteWaveChest>()},
        {"OpenPackageChest", Of<ResponseOpenPackageChest>()},
        {"OpenSuccessiveFailChest", Of<ResponseOpenSuccessiveFailChest>()},
        {"OpenDailyQuestChest", Of<ResponseOpenDailyQuestChest>()},
        {"OpenFirstFailChest", Of<ResponseOpenFirstFailChest>()},
        {"OpenStarChest", Of<ResponseOpenStarChest>()},
        {"OpenShamanPassChest", Of<ResponseOpenShamanPassChest>()},
        {"OpenCreateGiftChest", Of<ResponseFreeGift>()},
        {"OpenAdsChest", Of<ResponseAdsChest>()},
        {"OpenChargeChest", Of<ResponseGetChargeChest>()},
        {"OpenFreeChest", Of<ResponseGetFreeChest>()},
        {"StartStageBattle", Of<ResponseBattleStart>()},
        {"StartReverseBattle", Of<ResponseBattleStart>()},
        {"StartDailyDungeonBattle", Of<ResponseBattleStart>()},
        {"EndBattle", Of<ResponseBattleEnd>()},
        {"EndReverseBattle", Of<ResponseReverseBattleEnd>()},
        {"EndDailyDungeonBattle", Of<ResponseEndDailyDungeonBattle>()},
        {"EndInfiniteWaveBattle", Of<ResponseInfiniteWaveBattleEnd>()},
        {"StartPVPBattle", Of<ResponseStartPVPBattle>()},
        {"EndPVPBattle", Of<ResponseEndPVPBattle>()},
        {"GetEnemyUserData", Of<ResponseGetEnemyUserData>()},
        {"StageAutoClear", Of<ResponseStageAutoClear>()},
        {"ReverseAutoClear", Of<ResponseStageAutoClear>()},
        {"ContinueGameWithGem", Of<ResponseContinueGameWithGem>()},
        {"GetRewardDouble", Of<ResponseGetRewardDouble>()},
        {"GetStageItemsWithAds", Of<ResponseGetStageItemsWithAds>()},
        {"BuyStageItems", Of<ResponseBuyStageItems>()},
        {"StartInfiniteWaveBattle", Of<ResponseStartInfiniteWave>()},
        {"UpdateTrialSpeed", Of<ResponseSimple>()},
        {"BuyGold", Of<ResponseBuyGold>()},
        {"BuyDailySummon", Of<ResponseBuyDailySummon>()},
        {"UpdateDailySummonForAds", Of<ResponseUpdateDailySummonForAds>()},
        {"BuyBellItem", Of<ResponseBuyBellItem>()},
        {"RechargeHeart", Of<ResponseRechargeHeart>()},
        {"RechargeHeartWithAds", Of<ResponseRechargeHeartWithAds>()},
        {"RechargePVPTicket", Of<ResponseRechargePVPTicket>()},
        {"GetFreePVPTicket", Of<ResponseGetFreePVPTicket>()},
        {"GetFreeGemWithAds", Of<ResponseGetFreeGemWithAds>()},
        {"PurchasePayCash", Of<ResponsePurchasePayCash>()},
        {"PurchasePackages", Of<ResponsePurchasePackages>()},
        {"GetCouponItem", Of<ResponsePurchasePackages>()},
        {"PurchasePayShamanPass", Of<ResponsePurchaseShamanPass>()},
        {"GetAccruePayItem", Of<ResponseGetAccruePayItem>()},
        {"BuyInfiniteWavePayReward", Of<ResponseBuyInfiniteWavePayReward>()},
        {"UpdateBeginnerPackage", Of<ResponseUpdateBeginnerPackage>()},
        {"UpdateChapterPackages", Of<ResponseUpdateBeginnerPackage>()},
        {"UpdateSuperValuePackage", Of<ResponseUpdateBeginnerPackage>()},
        {"RestoreHiddenPackage", Of<ResponseUpdateBeginnerPackage>()},
        {"Upgrade", Of<ResponseUpgrade>()},
        {"DoSynthesis", Of<ResponseDoSynthesis>()},
        {"NewGetCardReward", Of<ResponseNewGetCardReward>()},
        {"ShamanUpgradeWithBead", Of<ResponseShamanUpgradeWithBead>()},
        {"ShamanUpgradeWithAds", Of<ResponseShamanUpgradeWithAds>()},
        {"BuyUpgradeBead", Of<ResponseBuyUpgradeBead>()},
        {"GetFreeBeadWithAds", Of<ResponseGetFreeBeadWithAds>()},
        {"ApplySkin", Of<ResponseApplySkin>()},
        {"BuySkinColor", Of<ResponseBuySkinColor>()},
        {"InitializedUser", Of<ResponseInitUser>()},
        {"UpdateInit", Of<ResponseUpdateInit>()},
        {"UpdateTutorial", Of<ResponseUpdateTutorial>()},
        {"GetDailyQuest", Of<ResponseGetDailyQuest>()},
        {"UpdateDailyQuest", Of<ResponseUpdateDailyQuest>()},
        {"GetGrowQuestItem", Of<ResponseGetGrowQuestItem>()},
        {"GetGrowQuestSpecialItem", Of<ResponseGetGrowQuestItem>()},
        {"GetAchievementItem", Of<ResponseGetAchievementItem>()},
        {"GetShamanPassItem", Of<ResponseGetShamanPassItem>()},
        {"GetInfiniteWaveItem", Of<ResponseGetInfiniteWaveItem>()},
        {"GetTodayInfiniteWaveReward", Of<ResponseGetTodayInfiniteWaveReward>()},
        {"GetInfiniteWaveResultReward", Of<ResponseGetInfiniteWaveResultReward>()},
        {"GetInitPVPResultReward", Of<ResponseGetInitPVPResultReward>()},
        {"SpecialDailyRewardDouble", Of<ResponseSpecialDailyRewardDouble>()},
        {"ChangeNickname", Of<ResponseChangeNickname>()},
        {"UpdateDeck", Of<ResponseSimple>()},
        {"UpdatePVPDeckIndex", Of<ResponseSimple>()},
        {"UpdatePurchaseProductData", Of<ResponseSimple>()},
        {"BackupDatas", Of<ResponseSimple>()},
    };
    return factories;
}

}  // namespace

std::shared_ptr<ResponseBase> ResponseBase::Create(std::string_view functionName, const engine::Json& json) {
    auto it = Factories().find(functionName);
    // A function without a row ends here, so a new backend call needs its row in the table as well
    // as its class.
    if (it == Factories().end()) {
        engine::Log::Error("No answer record for the cloud function \"" + std::string(functionName) + "\"");
        return nullptr;
    }
    // A failed parse shows up as null. It is logged and then returned as it is, so only the log
    // tells this case from an unknown name.
    auto record = it->second(json);
    if (!record) engine::Log::Error("The answer of \"" + std::string(functionName) + "\" could not be read");
    return record;
}

// Names come out in the map's sorted order, not in the order of the rows: ApplySkin is first and
// Upgrade last. The strings are copies, so the caller may change the list.
std::vector<std::string> ResponseBase::KnownFunctions() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

// Reports the error as well as testing for it, so asking twice about a failed answer reports it
// twice. Either field is enough: with CloudScriptErrorCode 0 and Stack 1 it returns true and
// reports code 0.
bool ResponseErrorController::IsError() const {
    if (CloudScriptErrorCode == 0 && Stack == 0) return false;
    // The display hook is optional. Without one the code goes to the log, and the result is still
    // true.
    if (ShowGameError) ShowGameError(CloudScriptErrorCode);
    else engine::Log::Error("Game error " + std::to_string(CloudScriptErrorCode));
    return true;
}
