/*
 * Raises the four upgrade tracks, for beads or for a watched ad, and hands out the beads, for gems
 * or for an ad. Both upgrade handlers read the stored levels, find the next row with
 * FindNextLevel, pass their own payment or cooldown check and then share RaiseTrack. Each handler
 * makes its checks before it writes, so a refusal leaves the levels alone.
 */
#include <string>

#include "data/DataManager.h"
#include "server/AdCooldowns.h"
#include "server/BackendServer.h"
#include "server/GameArgs.h"
#include "server/PlayerGrants.h"
#include "server/ProfileFunctions.h"
#include "server/QuestProgress.h"

namespace server {
namespace {

using nlohmann::json;

// Separate cooldown keys, so the ad for an upgrade and the ad for free beads wait independently.
constexpr const char* kShamanUpgradeKey = "ShamanUpgrade";
constexpr const char* kFreeBeadKey = "FreeBead";
// The order is part of the protocol: the request's "type" is an index into this array, so 2 means
// "Tanker".
constexpr const char* kTrackNames[] = {"Heart", "Attacker", "Tanker", "Helper"};

// Fills in level 0 for a track that is missing or not an integer, so later code can read all four
// without checking. The repaired record is stored only when a track is raised.
json StoredUpgrades(const PlayerStore& player) {
    json upgrades = UserDataJson(player, "ShamanUpgradeData");
    if (!upgrades.is_object()) upgrades = json::object();
    for (const char* track : kTrackNames)
        if (!upgrades.contains(track) || !upgrades[track].is_number_integer()) upgrades[track] = 0;
    return upgrades;
}

// The track named by "type" and the row its next level is: none (with the refusal) when the
// type is out of range or the track has no next row.
struct NextLevel {
    const char* track = nullptr;
    const ShamanUpgradeProto* row = nullptr;
    // 0 means that track and row are both set; otherwise it is the refusal to answer with.
    int error = 0;
};

NextLevel FindNextLevel(const json& args, const json& upgrades) {
    // The bounds must match the indices of kTrackNames, which is read without a further check.
    auto type = args::Int(args, "type", 0, 3);
    if (!type) return {.error = GameError::ERR_CHECK_CONDITION};
    const char* track = kTrackNames[*type];
    const int level = upgrades[track].get<int>();
    // Rows are looked up by the level they lead to: with 5 rows, level 4 looks for row 5, and
    // level 5 is refused as the top.
    const int rows = static_cast<int>(DataManager::ShamanUpgrades().size());
    // A missing next row is the track's top, however many rows follow it.
    const ShamanUpgradeProto* row = level < rows ? DataManager::ShamanUpgrades().Find(level + 1) : nullptr;
    if (!row) return {.error = GameError::ERR_CANT_UPGRADE_OVER_MAX_LEVEL};
    return {track, row, 0};
}

// Raises the track, judges the quests that read the tracks and answers the new records.
json RaiseTrack(PlayerStore& player, json upgrades, const char* track) {
    upgrades[track] = upgrades[track].get<int>() + 1;
    player.SetUserDataJson("ShamanUpgradeData", upgrades);
    QuestProgress progress(player);
    // Comes after the new level is stored, because the quests are judged from the stored records.
    progress.JudgeStoredRecords();
    json reply = {{"ShamanUpgradeData", upgrades}};
    progress.AddTo(reply, {.achievements = true});
    return reply;
}

CloudResult ShamanUpgradeWithBead(CloudContext& ctx, const json& args) {
    PlayerStore& player = ctx.Player();
    json upgrades = StoredUpgrades(player);
    NextLevel next = FindNextLevel(args, upgrades);
    if (next.error) return CloudResult::Error(next.error);
    // A negative price is refused before the spend is tried. Too few beads gives the same refusal.
    if (next.row->NeedBead < 0 || !player.TrySpendCurrency("UB", next.row->NeedBead))
        return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    // Moving the record is fine here: next.track points into the constant name array and next.row
    // into the game table, not into the record.
    json reply = RaiseTrack(player, std::move(upgrades), next.track);
    reply["UpgradeBead"] = player.Currency("UB");
    return CloudResult::Reply(std::move(reply));
}

CloudResult ShamanUpgradeWithAds(CloudContext& ctx, const json& args) {
    PlayerStore& player = ctx.Player();
    json upgrades = StoredUpgrades(player);
    NextLevel next = FindNextLevel(args, upgrades);
    if (next.error) return CloudResult::Error(next.error);
    // Checked after the track, so an upgrade refused at the top level does not start the cooldown.
    if (!IsAdReady(player, kShamanUpgradeKey, ctx.NowSeconds())) return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);
    json reply = RaiseTrack(player, std::move(upgrades), next.track);
    reply["AdsTime"] = StartAdCooldown(ctx, kShamanUpgradeKey);
    return CloudResult::Reply(std::move(reply));
}

CloudResult BuyUpgradeBead(CloudContext& ctx, const json& args) {
    const GameSettingProto& settings = DataManager::GameSettings();
    auto count = args::Int(args, "buyCount", 1, settings.UpgradeBeadMaxBuyCount);
    if (!count || settings.UpgradeBeadPrice < 0) return CloudResult::Error(GameError::ERR_CHECK_CONDITION);
    PlayerStore& player = ctx.Player();
    // The whole purchase is paid at once: 3 beads at a price of 10 take 30 gems, or nothing is
    // bought.
    if (!player.TrySpendGems(*count * settings.UpgradeBeadPrice)) return CloudResult::Error(GameError::ERR_NOT_ENOUGH_GEM);
    player.AddCurrency("UB", *count);
    return CloudResult::Reply(
        {{"UpgradeBead", player.Currency("UB")}, {"FreeCash", player.Currency("FC")}, {"PayCash", player.Currency("PC")}});
}

CloudResult GetFreeBeadWithAds(CloudContext& ctx, const json&) {
    PlayerStore& player = ctx.Player();
    if (!IsAdReady(player, kFreeBeadKey, ctx.NowSeconds())) return CloudResult::Error(GameError::ERR_NOT_AVAILABLE_YET);
    // With an amount of 0 or less no beads are added, but the cooldown still starts and the
    // balance is answered.
    const int64_t beads = ctx.Config().freeBeadAmount;
    if (beads > 0) player.AddCurrency("UB", beads);
    return CloudResult::Reply({{"AdsTime", StartAdCooldown(ctx, kFreeBeadKey)}, {"UpgradeBead", player.Currency("UB")}});
}

}  // namespace

void RegisterShamanUpgradeFunctions(BackendServer& server) {
    server.RegisterCloudFunction("ShamanUpgradeWithBead", ShamanUpgradeWithBead);
    server.RegisterCloudFunction("ShamanUpgradeWithAds", ShamanUpgradeWithAds);
    server.RegisterCloudFunction("BuyUpgradeBead", BuyUpgradeBead);
    server.RegisterCloudFunction("GetFreeBeadWithAds", GetFreeBeadWithAds);
}

}  // namespace server
