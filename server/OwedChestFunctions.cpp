/*
 * Opens a chest the player is owed: the call takes it off the owed record, rolls its contents and
 * answers with them and the quest progress. All five function names run the same handler.
 */
#include "server/OwedChestFunctions.h"

#include "server/BackendServer.h"
#include "server/ChestOpening.h"
#include "server/GameArgs.h"
#include "server/OwedChests.h"
#include "server/Protocol.h"

namespace server {

using nlohmann::json;

namespace {

CloudResult OpenOwedChest(CloudContext& ctx, const json& args) {
    auto chestId = args::Int(args, "chestId");
    // Taking the chest is both the check and the payment, so it comes before anything is rolled.
    if (!chestId || !TakeOwedChest(ctx.Player(), static_cast<int>(*chestId)))
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    QuestProgress progress(ctx.Player());
    auto chest = OpenChests(ctx, progress, static_cast<int>(*chestId));
    // The chest is already off the record here, so this refusal counts on the call's writes being
    // dropped with the error.
    if (!chest) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    json reply = json::object();
    reply["Chest"] = std::move(*chest);
    progress.AddTo(reply, {.daily = true, .achievements = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterOwedChestFunctions(BackendServer& server) {
    server.RegisterCloudFunction("OpenPackageChest", OpenOwedChest);
    server.RegisterCloudFunction("OpenDailyRewardChest", OpenOwedChest);
    server.RegisterCloudFunction("OpenChest", OpenOwedChest);
    server.RegisterCloudFunction("OpenShamanPassChest", OpenOwedChest);
    server.RegisterCloudFunction("OpenInfiniteWaveChest", OpenOwedChest);
}

}  // namespace server
