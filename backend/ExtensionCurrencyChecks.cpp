/*
 * Answers whether the player can pay, what cards and upgrades cost, and which finished quests or
 * pass levels to announce. It reads the shared player model and the data tables and changes
 * neither. Popups and slide notices go out through hooks in PlayerModelServices, each tested
 * before its call because it may be unset.
 */
#include "backend/ExtensionComponents.h"
#include "backend/PlayerModelServices.h"
#include "backend/UserManager.h"
#include "data/DataManager.h"
#include "data/StorePrices.h"
#include "data/UpgradeGold.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "framework/EventManager.h"
#include "framework/GameDef.h"
#include "framework/GameEvent.h"

bool ExtensionComponents::IsNotEnoughCurrency(int needCurrency, CurrencyType type) {
    const UserManager* model = UserManager::Instance.Get();
    if (!model) {
        engine::Log::Error("The price cannot be checked: there is no player model");
        // Counts as too little, so a caller that goes on only when the answer is false stops here.
        return true;
    }
    const CurrencyData& wallet = model->Currency;
    switch (type) {
        case CurrencyType::Gold: return wallet.Gold < needCurrency;
        case CurrencyType::Gem: return wallet.Cash() < needCurrency;
        case CurrencyType::UpgradeBead: return wallet.UpgradeBead < needCurrency;
        case CurrencyType::HonorBell: return wallet.HonorBell < needCurrency;
        case CurrencyType::Heart: {
            // Holding exactly the price is enough: 5 hearts against a price of 5 gives false. A
            // shortage of hearts also asks for a popup, so call this when the player tries to pay,
            // not merely to refresh a display.
            if (wallet.Heart >= needCurrency) return false;
            bool inLobby = engine::SceneManager::Current().ActiveSceneName() == GameDef::StringDef::MAIN_SCENE;
            if (PlayerModelServices::OpenHeartRechargePopup) PlayerModelServices::OpenHeartRechargePopup(inLobby);
            else engine::Log::Message("Hearts are short; no heart-recharge popup is set up");
            return true;
        }
    }
    return false;
}

int ExtensionComponents::GetCardPrice(GradeType grade, int count) {
    return CardPiecePrice(DataManager::GameSettings(), grade, count);
}

int ExtensionComponents::GetNeedGold(int defaultNeedGold) {
    const CharacterSkinProto* skin = UpgradeGold::DiscountSkin();
    if (!skin) {
        engine::Log::Error("No skin lowers the upgrade gold; the full price is asked");
        // Zero discount and zero colours still pass through the shared formula, so its lower bound
        // holds here too.
        return UpgradeGold::Discounted(defaultNeedGold, 0, 0);
    }
    // Stays 0 without a model or when the skin is not owned; otherwise it is the number of entries
    // stored under that skin.
    int colours = 0;
    if (const UserManager* model = UserManager::Instance.Get()) {
        auto owned = model->HasSkin.find(skin->ID);
        if (owned != model->HasSkin.end()) colours = static_cast<int>(owned->second.size());
    }
    return UpgradeGold::Discounted(defaultNeedGold, skin->Value, colours);
}

void ExtensionComponents::CheckQuestSlide(const QuestData& data) {
    for (const auto& info : data.InfoData) {
        const DailyQuestProto* row = DataManager::DailyQuests().Find(info.QuestID);
        // Reaching the count is enough: with a count of 3, 3 points give a notice and 2 do not.
        if (!row || info.Point < row->Count) continue;
        std::string text = engine::Format(PlayerModelServices::Text(COMPLETED_QUEST), PlayerModelServices::Text(row->Name));
        if (PlayerModelServices::QueueSlideMessage) PlayerModelServices::QueueSlideMessage(SlideNoticeKind::DailyQuest, text);
    }
}

void ExtensionComponents::CheckShamanPassSlide(const ShamanPassData& data, bool justCheck) {
    const ShamanPassProto* row = DataManager::ShamanPasses().Find(data.PassID);
    if (!row || data.IsNormalBuy || data.Progress < row->Count) return;
    // justCheck leaves out only the slide notice; the exclamation event below goes out either way.
    if (!justCheck) {
        // Formatted in two steps: the count goes into the row's description, and that finished
        // text then goes into the completion message.
        std::string desc = engine::Format(PlayerModelServices::Text(row->Desc), row->Count);
        std::string text = engine::Format(PlayerModelServices::Text(COMPLETED_SHAMANPASS), desc);
        if (PlayerModelServices::QueueSlideMessage) PlayerModelServices::QueueSlideMessage(SlideNoticeKind::ShamanPass, text);
    }
    EventManager::performNewCommonEventArg(GAME_EVENT::MAIN_SHAMANPASS_EXCLAMATION_CHECK, 1);
}
