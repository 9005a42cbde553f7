/*
 * Two cloud functions that turn stored card counts into progress: one spends pieces and gold on
 * card levels, the other trades the new-card count for gems. Upgrade works out all its steps on
 * local values and writes to the player only once every step has passed, so a refusal in the loop
 * changes nothing. Quest progress comes last, because it judges the records just written.
 */
#include "server/CardFunctions.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "data/UpgradeGold.h"
#include "server/BackendServer.h"
#include "server/BattleRewards.h"
#include "server/CardPool.h"
#include "server/GameArgs.h"
#include "server/PlayerGrants.h"
#include "server/QuestProgress.h"

namespace server {
namespace {

using nlohmann::json;

// Colours the player owns of the skin that lowers upgrade gold.
int DiscountSkinColours(const PlayerStore& player) {
    // Each entry under the skin's id counts as one colour, whatever its value. A missing skin,
    // record or entry gives 0.
    const CharacterSkinProto* skin = UpgradeGold::DiscountSkin();
    if (!skin) return 0;
    const auto skins = player.UserDataParsed("SkinID");
    if (!skins || !skins->is_object()) return 0;
    const auto it = skins->find(std::to_string(skin->ID));
    if (it == skins->end() || !it->is_object()) return 0;
    return static_cast<int>(it->size());
}

// A missing or non-integer member reads as 0.
int IntMember(const json& record, const char* name) {
    const auto it = record.find(name);
    return it != record.end() && it->is_number_integer() ? it->get<int>() : 0;
}

CloudResult Upgrade(CloudContext& ctx, const json& args) {
    auto cardId = args::Int(args, "cardId");
    if (!cardId) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    json cards = UserDataJson(player, "CardData");
    const std::string key = std::to_string(*cardId);
    auto grade = GradeOfCard(static_cast<int>(*cardId));
    if (!cards.is_object() || !cards.contains(key) || !cards[key].is_object() || !grade)
        return CloudResult::Error(GameError::ERR_MISSING_CARD);
    // This reference points into `cards`, so it must not be used once `cards` is moved into the
    // player's data.
    json& card = cards[key];
    int level = IntMember(card, "Level");
    int pieces = IntMember(card, "CardPiece");
    const int maxLevel = DataManager::GameSettings().CardMaxLevel;
    // A card already at or above the maximum level leaves a range of 0 to 0, so only a count of 0
    // is accepted.
    auto count = args::Int(args, "count", 0, std::max(0, maxLevel - level));
    if (!count) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);

    int64_t gold = player.Currency("GO");
    int64_t spent = 0, exp = 0;
    const int colours = DiscountSkinColours(player);
    for (int64_t step = 0; step < *count; ++step) {
        // Costs come from the row of the level being reached, so a card at level 3 reads row 4
        // first.
        const UpgradeProto* row = DataManager::Upgrades(*grade, level + 1);
        if (!row || row->NeedCardCount <= 0) return CloudResult::Error(GameError::ERR_CANT_UPGRADE_CARD);
        if (pieces < row->NeedCardCount) return CloudResult::Error(GameError::ERR_LACK_CARD_COUNT);
        const int price = UpgradeGold::NeedGold(row->NeedGold, colours);
        // Compared with what the earlier steps leave: with 100 gold and prices 60 and 50, the
        // second step finds 40 and the whole upgrade is refused.
        if (gold - spent < price) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GOLD);
        level += 1;
        pieces -= row->NeedCardCount;
        spent += price;
        exp += std::max(0, row->GetExp);
    }

    if (*count > 0) {
        // The gold goes first, so if it cannot be spent the card is not written.
        if (!player.TrySpendCurrency("GO", spent)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GOLD);
        card["Level"] = level;
        card["CardPiece"] = pieces;
    }
    // Copied for the reply before `cards` is moved away below.
    json upgraded = card;
    bool levelUp = false;
    if (*count > 0) {
        // Kept parsed: the quest judge below reads the cards again.
        player.SetUserDataJson("CardData", std::move(cards));
        // Added before the reply is built, so that its Exp and Level include this gain.
        levelUp = AddExperience(player, exp).levelUp;
    }
    json reply = {{"Card", std::move(upgraded)},
                  {"Gold", player.Currency("GO")},
                  {"Exp", player.Statistic("PlayerExp").value_or(0)},
                  {"Level", player.Statistic("PlayerLevel").value_or(1)},
                  {"IsLevelUp", levelUp}};
    QuestProgress progress(player);
    progress.Count(ProgressEvent::CardUpgraded, *count);
    if (*count > 0) progress.JudgeStoredRecords();
    progress.AddTo(reply, {.daily = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult NewGetCardReward(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    const GameSettingProto& settings = DataManager::GameSettings();
    const int64_t held = UserDataInt(player, "NewGetCardCount", 0);
    // A condition of 0 or less is refused, as otherwise the gems could be claimed without any new
    // card.
    if (settings.CardGainCondition <= 0 || held < settings.CardGainCondition)
        return CloudResult::Error(GameError::ERR_NOT_ENOUGH_POINT);
    // What exceeds the condition is kept: 7 held with a condition of 5 leaves 2 for the next
    // claim.
    const int64_t left = held - settings.CardGainCondition;
    player.SetUserData("NewGetCardCount", std::to_string(left));
    const int64_t gems = player.AddCurrency("FC", std::max(0, settings.CardGainReward));
    return CloudResult::Reply({{"FreeCash", gems}, {"NewGetCardCount", left}});
}

}  // namespace

void RegisterCardFunctions(BackendServer& server) {
    server.RegisterCloudFunction("Upgrade", Upgrade);
    server.RegisterCloudFunction("NewGetCardReward", NewGetCardReward);
}

}  // namespace server
