/*
 * Opens two kinds of chest on request, each guarded by a value in the player's user data: the
 * tutorial step for the gift, the talismans for the star chest. Both handlers check that value,
 * open the first chest row of their kind and only then store the new value, so a chest that cannot
 * be opened costs nothing. The QuestProgress handed to the opening also fills the reply.
 */
#include "server/LobbyChestFunctions.h"

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/ChestOpening.h"
#include "server/PlayerGrants.h"
#include "server/Protocol.h"

namespace server {

using nlohmann::json;

namespace {

constexpr int64_t GIFT_TUTORIAL_STEP = 3;

// The first chest row of a kind, in table order; 0 when the tables have none.
int FirstChestOf(ChestType type) {
    for (const auto& [id, row] : DataManager::Chests())
        if (row.ChestType == type) return id;
    // The callers test the id as a condition, so 0 skips the opening and ends in their refusal.
    return 0;
}

CloudResult OpenCreateGiftChest(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    // A player without the record counts as step 0 and is refused as too early.
    int64_t step = UserDataInt(player, "TutorialNum", 0);
    if (step > GIFT_TUTORIAL_STEP) return CloudResult::Error(GameError::ERR_ALREADY_GOT_GIFT);
    if (step < GIFT_TUTORIAL_STEP) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    int chestId = FirstChestOf(ChestType::CreateGift);
    QuestProgress progress(player);
    auto chest = chestId ? OpenChests(ctx, progress, chestId) : std::nullopt;
    if (!chest) {
        ctx.Log("There is no gift chest in the tables");
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    // Storing the next step is what limits the gift to one: a second call reads 4, which is above
    // 3.
    player.SetUserData("TutorialNum", std::to_string(GIFT_TUTORIAL_STEP + 1));
    json reply = {{"Tutorial", GIFT_TUTORIAL_STEP + 1}};
    reply["Chest"] = std::move(*chest);
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

CloudResult OpenStarChest(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    const int need = DataManager::GameSettings().OpenStartChestNeedCount;
    // Tested before the balance, because a need of 0 would let an empty balance through, and a
    // negative one would add talismans: 5 - (-2) is 7.
    if (need <= 0) {
        ctx.Log("The star chest's need is not positive");
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    int64_t talismans = UserDataInt(player, "TalismanCount", 0);
    if (talismans < need) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_POINT);
    int chestId = FirstChestOf(ChestType::Star);
    QuestProgress progress(player);
    auto chest = chestId ? OpenChests(ctx, progress, chestId) : std::nullopt;
    if (!chest) {
        ctx.Log("There is no star chest in the tables");
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    // A balance of 25 with a need of 10 leaves 15, and the reply answers the same figure.
    player.SetUserData("TalismanCount", std::to_string(talismans - need));
    json reply = {{"TalismanCount", talismans - need}};
    reply["Chest"] = std::move(*chest);
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterLobbyChestFunctions(BackendServer& server) {
    server.RegisterCloudFunction("OpenCreateGiftChest", OpenCreateGiftChest);
    server.RegisterCloudFunction("OpenStarChest", OpenStarChest);
}

}  // namespace server
