/*
 * Decides which game moments become attribution events and hands them to AttributionService as a
 * name with text values. Awake publishes the instance and starts the service, so it has to run
 * before any event is sent. Stage and chapter events take their row from the
 * ServiceContext::NextBattleStage hook, chapter entries are remembered in the option record, and
 * shaman upgrades are read from the player model. When one of these sources is missing, the event
 * is dropped.
 */
#include "backend/AppsFlyerManager.h"

#include "backend/AttributionService.h"
#include "backend/ServiceContext.h"
#include "backend/UserManager.h"
#include "data/StageRows.h"
#include "framework/OptionSaveData.h"

namespace {
void Send(const std::string& name, const AttributionValues& values) { AttributionService::LogEvent(name, values); }

// The hook may be unset, and it may answer null; callers treat both as "no stage" and send
// nothing.
const StageProto* NextStage(bool isStage) {
    return ServiceContext::NextBattleStage ? ServiceContext::NextBattleStage(isStage) : nullptr;
}
}  // namespace

void AppsFlyerManager::Awake() {
    Instance = engine::Ref<AppsFlyerManager>(this);
    // Init only stores the key and the id; Start writes the stored id out, so the order matters.
    AttributionService::Init(mDevKey, mAndroidAppId);
    AttributionService::Start();
}

void AppsFlyerManager::LogStageClearEvent() {
    const StageProto* row = NextStage(true);
    if (!row) return;
    int n = row->Stage;
    // Stages 1 to 20 all pass; after that 21 to 29 are dropped, 30 is sent, and so on by tens.
    if (n > 20 && n % 10 != 0) return;
    Send("Stage_Clear_" + std::to_string(n), {{"STAGE_CLEAR", std::to_string(n)}});
}

void AppsFlyerManager::LogReverseClearEvent() {
    const StageProto* row = NextStage(false);
    if (!row || row->Stage > 20) return;
    Send("Reverse_Clear_" + std::to_string(row->Stage), {{"REVERSE_CLEAR", std::to_string(row->Stage)}});
}

void AppsFlyerManager::CallChapterEvent(bool isStage) {
    const StageProto* row = NextStage(isStage);
    if (!row || !engine::EnumIsDefined(row->Chapter)) return;  // a chapter the game does not know has no name
    OptionSaveData* options = ServiceContext::CurrentOptions("AppsFlyerManager");
    if (!options) return;
    // The two modes keep separate flags, so the same chapter is reported once for each of them.
    auto& opened = isStage ? options->StageChapterOpenDatas : options->ReverseChapterOpenDatas;
    if (opened[row->Chapter]) return;
    // Marked through the reference into the option record, before sending. Nothing here writes
    // that record to storage.
    opened[row->Chapter] = true;
    std::string chapter(engine::EnumName(row->Chapter));
    if (isStage) Send("Stage_Chapter_Start_" + chapter, {{"STAGE_CHAPTER_START", chapter}});
    else Send("Reverse_Chapter_Start_" + chapter, {{"REVERSE_CHAPTER_START", chapter}});
}

void AppsFlyerManager::CallRewardAdsStart(AdsType type) {
    std::string name(engine::EnumName(type));
    Send("Ads_Start_" + name, {{"ADS_START", name}});
}

void AppsFlyerManager::CallRewardAdsFinish(AdsType type) {
    std::string name(engine::EnumName(type));
    // Two events per finished video: one shared name that counts all videos, and one that carries
    // the type.
    Send("Ads_Finish", {{"ADS_FINISH", ""}});
    Send("Ads_Finish_" + name, {{"ADS_FINISH", name}});
}

void AppsFlyerManager::LogTutorial(int numStep, const std::string& stepName) {
    Send("Tutorial_" + std::to_string(numStep) + "_" + stepName, {{"TUTORIAL_STEP", stepName}});
}

void AppsFlyerManager::TryItemPurchase(const std::string& productID) {
    Send("click_item_" + productID, {{"click_item_", productID}});
}

void AppsFlyerManager::BuyItemPurchase(const std::string& productID) {
    Send("buy_item_" + productID, {{"buy_item_", productID}});
}

// Reports the purchase with currency and price, always with quantity 1, and answers Complete
// whatever happens to the event. The event name has the same form as that of BuyItemPurchase; only
// the values tell the two apart.
PurchaseProcessingResult AppsFlyerManager::ProcessPurchase(const PurchaseEvent& event) {
    const PurchaseProduct& product = event.purchasedProduct;
    Send("buy_item_" + product.definition.id, {{"af_currency", product.isoCurrencyCode},
                                               {"af_revenue", product.localizedPrice},
                                               {"af_quantity", "1"},
                                               {"af_content_type", product.definition.id}});
    return PurchaseProcessingResult::Complete;
}

void AppsFlyerManager::OnPurchaseFailed(const PurchaseProduct&, PurchaseFailureReason reason) {
    Send("Puchase_Fail_" + std::string(engine::EnumName(reason)), {});
}

// The level comes from the model, so the upgrade must already be applied there when this is
// called; otherwise the previous level is reported.
void AppsFlyerManager::LogShamanUpgrade(ShamanUpgradeType type) {
    UserManager* model = UserManager::Instance.Get();
    if (!model) return;
    const ShamanUpgradeData& levels = model->ShamanUpgradeData;
    // The prefix is both the start of the event name and the value's key: attacker level 10 sends
    // "Upgrade_Attacker_10" with {"Upgrade_Attacker_": "10"}, while level 11 sends nothing.
    auto send = [](const std::string& prefix, int level) { Send(prefix + std::to_string(level), {{prefix, std::to_string(level)}}); };
    switch (type) {
        case ShamanUpgradeType::Heart: send("Upgrade_HP_", levels.Heart); break;
        case ShamanUpgradeType::Attacker:
            if (levels.Attacker % 5 == 0) send("Upgrade_Attacker_", levels.Attacker);
            break;
        case ShamanUpgradeType::Tanker:
            if (levels.Tanker % 5 == 0) send("Upgrade_Tanker_", levels.Tanker);
            break;
        case ShamanUpgradeType::Helper:
            if (levels.Helper % 5 == 0) send("Upgrade_Helper_", levels.Helper);
            break;
    }
}

// Events without data of their own repeat their name as the key of an empty value.
void AppsFlyerManager::LogShamanUpgradeWithGem() { Send("UpgradeWithGem", {{"UpgradeWithGem", ""}}); }
void AppsFlyerManager::LogShamanUpgradeWithAds() { Send("UpgradeWithAds", {{"UpgradeWithAds", ""}}); }
void AppsFlyerManager::LogInfiniteWaveStart() { Send("InfiniteWaveStart", {{"InfiniteWaveStart", ""}}); }
void AppsFlyerManager::LogDailyDungeonStart() { Send("DailyDungeonStart", {{"DailyDungeonStart", ""}}); }
void AppsFlyerManager::LogPVPStart() { Send("PVPStart", {{"PVPStart", ""}}); }
// The price is not sent.
void AppsFlyerManager::LogOver2500(float) { Send("buy_upper_2500", {{"buy_upper_2500", ""}}); }
