/*
 * Runs a versus match as three cloud calls made in order, with the state between them kept in the
 * player's storage. GetEnemyUserData checks the chosen opponent and notes its id in
 * "PendingOpponent". StartPVPBattle takes the id from there, not from its arguments, spends a
 * ticket and binds a snapshot of the opponent to the open battle. EndPVPBattle scores the result
 * against that snapshot, closes the battle and answers the new points, gold and match records.
 */
#include "server/PvpFunctions.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "server/Accounts.h"
#include "server/BackendServer.h"
#include "server/BattleEndCheck.h"
#include "server/GameArgs.h"
#include "server/IntMaps.h"
#include "server/Leaderboards.h"
#include "server/OpenBattle.h"
#include "server/PlayerGrants.h"
#include "server/PvpOpponents.h"
#include "server/PvpScoring.h"
#include "server/QuestProgress.h"
#include "server/SeasonWindow.h"

namespace server {
namespace {

using nlohmann::json;

// An empty id or the player's own gives none, which both callers answer with ERR_CHECK_CONDITION.
// StartPVPBattle relies on this when no usable pending id is stored.
std::optional<PlayerStore> Opponent(CloudContext& ctx, const std::string& playerId) {
    if (playerId.empty() || playerId == ctx.Player().PlayerId()) return std::nullopt;
    return ctx.OtherPlayer(playerId);
}

// The versus lobby's search looks only at the board's entries around the player, in windows of
// point differences from ±25 doubling to ±25·2^9: an opponent it could not have met is no opponent.
constexpr int64_t kSearchBoardSize = 100;
// 25 * 512 = 12800 points; a difference of exactly that much still passes the check below.
constexpr int64_t kWidestSearchWindow = int64_t{25} << 9;

bool SearchCouldFind(CloudContext& ctx, const std::string& id, int64_t opponentPoints) {
    PlayerStore& player = ctx.Player();
    const int64_t own = player.Statistic("PVP").value_or(0);
    // Checked first because it needs no board lookup: with 300 own points, an opponent at 13200 is
    // 12900 away and is refused at once.
    if (std::abs(own - opponentPoints) > kWidestSearchWindow) return false;
    const LeaderboardPage around = LeaderboardAround(ctx.Db(), ctx.Config(), "PVP", player.AccountId(), kSearchBoardSize,
                                                     std::nullopt, ctx.NowSeconds());
    // Being close in points is not enough; the opponent must also be on the page of entries
    // fetched around the player.
    return std::any_of(around.entries.begin(), around.entries.end(),
                       [&id](const LeaderboardEntry& entry) { return entry.playerId == id; });
}

CloudResult GetEnemyUserData(CloudContext& ctx, const json& args) {
    auto id = args::String(args, "Id");
    auto opponent = id ? Opponent(ctx, *id) : std::nullopt;
    if (!opponent) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    if (!SearchCouldFind(ctx, *id, opponent->Statistic("PVP").value_or(0))) {
        engine::Log::Warning("GetEnemyUserData refused for account " + std::to_string(ctx.Player().AccountId()) +
                             ": " + *id + " is beyond the search's reach");
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    }
    // Overwrites an earlier pending id, so a battle starts against the opponent looked up last. A
    // refused lookup returns before this and leaves the earlier id in place.
    ctx.Player().SetUserData("PendingOpponent", json{{"id", *id}}.dump());
    return CloudResult::Reply(PvpProfile::Read(*opponent).Answer());
}

CloudResult StartPVPBattle(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    const json pending = UserDataJson(player, "PendingOpponent");
    // Missing or malformed data becomes an empty id, which Opponent turns into none.
    const std::string id = pending.is_object() && pending.contains("id") && pending["id"].is_string()
                               ? pending["id"].get<std::string>()
                               : std::string();
    auto opponent = Opponent(ctx, id);
    if (player.Statistic("PlayerLevel").value_or(1) < DataManager::GameSettings().PVPOpenLevel || !opponent)
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    if (InSeasonResetWindow(ctx.Db(), ctx.Config(), "PVP", ctx.NowSeconds()))
        return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);
    // Spent only after the other checks have passed, so a start refused for level, opponent or
    // season reset costs no ticket.
    if (!player.TrySpendCurrency("PV", 1)) return CloudResult::Error(GameError::ERR_DAILYDUNGEON_COUNT_ZERO);

    Accounts accounts(ctx.Db());
    auto account = accounts.FindByPlayerId(id);
    const PvpProfile profile = PvpProfile::Read(*opponent);
    // Copies the opponent's name, skin, points and cards as they are now; EndPVPBattle scores and
    // records from this copy, so changes to the opponent during the match do not affect the
    // result.
    BoundOpponent bound{id, account && account->displayName ? *account->displayName : std::string(), profile.SkinName(),
                        profile.points, profile.cards};
    json reply = json::object();
    OpenNewBattle(ctx, {BattleMode::PVP, 0, {}, ctx.NowSeconds(), bound, false}, &*opponent, reply);
    // Used up by this start, so the next battle needs a new GetEnemyUserData call.
    player.RemoveUserData("PendingOpponent");
    QuestProgress progress(player);
    progress.Count(ProgressEvent::PvpPlayed);
    progress.Save();
    reply["PVPTicket"] = player.Currency("PV");
    // The pass is answered as stored; the client replaces its copy only when the reply has one.
    if (json pass = UserDataJson(player, "ShamanPassInfo", nullptr); pass.is_object()) reply["ShamanPass"] = pass;
    return CloudResult::Reply(std::move(reply));
}

// Adds the match to the records, keeping the newest kPvpRecordsKept.
json AddRecord(PlayerStore& player, const BoundOpponent& opponent, PvpOutcome outcome, int64_t change, int64_t now) {
    json records = UserDataJson(player, "PVPRecord");
    if (!records.is_object()) records = json::object();
    // The integer keys put the records in number order. As text, "10" would sort before "9", and
    // the trimming below would drop the wrong record. Keys that are not integers are left out.
    std::map<int, json> numbered;
    for (const auto& [key, record] : records.items())
        if (auto number = IntKey(key)) numbered[*number] = record;
    // Numbering continues from the highest number and does not restart after trimming. If ten were
    // kept, adding 15 to records 5 to 14 would drop 5.
    const int next = numbered.empty() ? 0 : numbered.rbegin()->first + 1;
    numbered[next] = {{"Nickname", opponent.nickname}, {"Skin", opponent.skin},  {"Point", opponent.points},
                      {"GetPoint", change},            {"Time", FormatIsoUtc(now)}, {"ResultType", static_cast<int>(outcome)},
                      {"CardData", opponent.cards}};
    while (numbered.size() > static_cast<size_t>(kPvpRecordsKept)) numbered.erase(numbered.begin());
    records = json::object();
    for (const auto& [number, record] : numbered) records[std::to_string(number)] = record;
    player.SetUserData("PVPRecord", records.dump());
    return records;
}

CloudResult EndPVPBattle(CloudContext& ctx, const json& args) {
    PlayerStore& player = ctx.Player();
    // The range check makes the later cast to PvpOutcome work only on 0, 1 or 2.
    auto type = args::Int(args, "type", 0, 2);
    auto enemy = args::String(args, "playerID");
    auto battle = MatchingOpenBattle(player, BattleMode::PVP, 0);
    if (!type || !enemy || !battle || !battle->opponent || battle->opponent->playerId != *enemy)
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // Comes before the battle is closed, so a refusal returns with neither points nor gold changed
    // by this function.
    if (auto refused = RefuseUnverifiedEnd(ctx, *battle, args, "EndPVPBattle")) return *refused;
    // Closed before anything is paid, so a repeated call finds no matching battle and is refused
    // instead of paying twice.
    CloseOpenBattle(player);
    const auto outcome = static_cast<PvpOutcome>(*type);
    const int64_t own = player.Statistic("PVP").value_or(0);
    const PvpScore score = ScorePvp(outcome, own, battle->opponent->points, ctx.Random());
    // Points stop at 0: with 10 own points and a change of -25 the total becomes 0. The record and
    // the reply therefore use points - own, here -10, and not the raw score change.
    const int64_t points = std::max<int64_t>(0, own + score.pointChange);
    player.SetStatistic("PVP", points);
    GrantOutcome granted;
    GrantReward(player, RewardItemType::Gold, 0, static_cast<int>(score.gold), granted);
    json records = AddRecord(player, *battle->opponent, outcome, points - own, ctx.NowSeconds());

    QuestProgress progress(player);
    progress.Count(ProgressEvent::GoldGained, granted.getGold);
    json reply = {{"PVPRecord", records},
                  {"GetPVPPoint", points - own},
                  {"PVPPoint", points},
                  {"GetGold", granted.getGold},
                  {"Gold", player.Currency("GO")}};
    progress.AddTo(reply, {.growQuests = true});
    return CloudResult::Reply(std::move(reply));
}

}  // namespace

void RegisterPvpFunctions(BackendServer& server) {
    server.RegisterCloudFunction("GetEnemyUserData", GetEnemyUserData);
    server.RegisterCloudFunction("StartPVPBattle", StartPVPBattle);
    server.RegisterCloudFunction("EndPVPBattle", EndPVPBattle);
}

}  // namespace server
