/*
 * Holds the cloud functions that set an account up, advance its tutorial, charge for a rename and
 * back up its user data. Each handler works on the player of the calling context and ignores the
 * request body, so a client cannot choose a step or a price. RegisterAccountFunctions ties them,
 * and the daily reset declared elsewhere, to the names clients call.
 */
#include "server/AccountFunctions.h"

#include <algorithm>

#include "data/DataManager.h"
#include "server/BackendServer.h"
#include "server/DailyResetFunctions.h"
#include "server/NewAccount.h"
#include "server/PlayerGrants.h"
#include "server/UserDataBackups.h"

namespace server {

using nlohmann::json;

namespace {

CloudResult InitializedUser(CloudContext& ctx, const json&) {
    SetUpNewAccount(ctx.Player(), ctx.Random());
    const TitleConfig& config = ctx.Config();
    const bool tester = config.IsTester(ctx.Player().PlayerId());
    // The same exact text the game's maintenance poll looks for; testers play through it.
    const bool maintenance = ctx.TitleData("GameInspectioning").value_or("") == "TRUE";
    return CloudResult::Reply({{"gameInspectioning", maintenance && !tester},
                               {"time", FormatIsoUtc(ctx.NowSeconds())},
                               {"ios_version", config.iosMinimumVersion},
                               {"aos_version", config.androidMinimumVersion},
                               {"isTester", tester}});
}

// Each call moves one step on, so a repeated call advances again. The stored value is clamped
// before the addition: a missing one gives 1, -3 counts as 0 and gives 1, and 9 stays 9.
CloudResult UpdateTutorial(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    int64_t step = std::clamp<int64_t>(UserDataInt(player, "TutorialNum", 0), 0, kLastTutorialStep);
    int64_t next = std::min<int64_t>(step + 1, kLastTutorialStep);
    player.SetUserData("TutorialNum", std::to_string(next));
    return CloudResult::Reply({{"Tutorial", next}});
}

// The gem price of a nickname change; the name itself then goes through the display-name call.
CloudResult ChangeNickname(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    if (!player.UserData(kNicknameCredit)) {
        // Payment comes before the credit is stored, so a player with too few gems leaves with an
        // error and no credit.
        if (!player.TrySpendGems(DataManager::GameSettings().NicknameChangePrice))
            return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GEM);
        player.SetUserData(kNicknameCredit, "1");
    }
    return CloudResult::Reply({{"FreeCash", player.Currency("FC")}, {"PayCash", player.Currency("PC")}});
}

CloudResult BackupDatas(CloudContext& ctx, const json&) {
    json data = json::object();
    // Only each entry's value goes into the copy, not the rest of the stored entry.
    for (const auto& [key, value] : ctx.Player().AllUserData()) data[key] = value.value;
    // The copy is filed under the account and the backend's day, both taken from the server's
    // side.
    UserDataBackups(ctx.Db()).Store(ctx.Player().AccountId(), BackendDay(ctx.NowSeconds()), data.dump(),
                                    ctx.NowSeconds());
    return CloudResult::Reply(json::object());
}

}  // namespace

void RegisterAccountFunctions(BackendServer& server) {
    server.RegisterCloudFunction("InitializedUser", InitializedUser);
    server.RegisterCloudFunction("UpdateInit", UpdateInit);
    server.RegisterCloudFunction("UpdateTutorial", UpdateTutorial);
    server.RegisterCloudFunction("BackupDatas", BackupDatas);
    server.RegisterCloudFunction("ChangeNickname", ChangeNickname);
}

}  // namespace server
