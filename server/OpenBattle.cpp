/*
 * Keeps two JSON records in a player's user data: the battle that is open and the settled result
 * of the last one. A start goes through OpenNewBattle, which deals a seed, takes the snapshot,
 * stores the battle and puts the seed in the reply. Later calls find the battle by mode and row,
 * and closing it removes the record. The finders read missing fields as defaults but treat a
 * record without a valid mode as no record at all. Each store function and its finder must agree
 * on the key names.
 */
#include "server/OpenBattle.h"

#include "server/CloudFunctions.h"
#include "server/IntMaps.h"
#include "server/PlayerGrants.h"
#include "server/PurchaseGoods.h"
#include "server/PvpOpponents.h"

namespace server {

using nlohmann::json;

namespace {

// The range of BattleMode's values. A missing mode is read as 0 and so fails here, which keeps the
// casts below within the enum; a new mode needs the upper bound raised.
bool IsMode(int value) { return value >= 1 && value <= 5; }

}  // namespace

std::optional<OpenBattle> FindOpenBattle(const PlayerStore& player) {
    json stored = UserDataJson(player, "CurrentBattle", nullptr);
    if (!stored.is_object() || !IsMode(stored.value("mode", 0))) return std::nullopt;
    OpenBattle battle;
    battle.mode = static_cast<BattleMode>(stored.value("mode", 0));
    battle.rowId = stored.value("id", 0);
    // Entries that are not whole numbers are skipped, so the list can come back shorter than it
    // was stored.
    if (stored.contains("items") && stored["items"].is_array())
        for (const auto& item : stored["items"])
            if (item.is_number_integer()) battle.items.push_back(item.get<int>());
    battle.startedAt = stored.value("startedAt", int64_t{0});
    battle.continued = stored.value("continued", false);
    battle.seed = stored.value("seed", int64_t{0});
    if (stored.contains("snapshot") && stored["snapshot"].is_object()) battle.snapshot = stored["snapshot"];
    // The opponent stays unset unless its object is stored, which is how a battle without a bound
    // opponent reads back.
    if (stored.contains("opponent") && stored["opponent"].is_object()) {
        const json& o = stored["opponent"];
        battle.opponent = BoundOpponent{o.value("id", std::string()), o.value("nickname", std::string()),
                                        o.value("skin", std::string()), o.value("point", int64_t{0}),
                                        o.value("cards", json::object())};
    }
    return battle;
}

// An end that names another mode or row gets nothing, and the open battle stays stored.
std::optional<OpenBattle> MatchingOpenBattle(const PlayerStore& player, BattleMode mode, int rowId) {
    auto battle = FindOpenBattle(player);
    if (!battle || battle->mode != mode || battle->rowId != rowId) return std::nullopt;
    return battle;
}

// Overwrites the whole record, so a caller that changes one field, such as the continued flag,
// must pass the battle with its seed and snapshot still in it.
void StoreOpenBattle(PlayerStore& player, const OpenBattle& battle) {
    json stored = {{"mode", static_cast<int>(battle.mode)},
                   {"id", battle.rowId},
                   {"items", battle.items},
                   {"startedAt", battle.startedAt},
                   {"continued", battle.continued},
                   {"seed", battle.seed},
                   {"snapshot", battle.snapshot}};
    if (battle.opponent)
        stored["opponent"] = {{"id", battle.opponent->playerId},
                              {"nickname", battle.opponent->nickname},
                              {"skin", battle.opponent->skin},
                              {"point", battle.opponent->points},
                              {"cards", battle.opponent->cards}};
    player.SetUserData("CurrentBattle", stored.dump());
}

void CloseOpenBattle(PlayerStore& player) { player.RemoveUserData("CurrentBattle"); }

namespace {
// splitmix64's finaliser: the dealer's stream shares nothing with the generator seeded by the same
// number.
uint64_t MixSeed(uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}
}  // namespace

// The backend's seed is changed by a fixed constant and mixed before it seeds this generator. The
// result depends on that seed alone, so the same backend seed deals the same row of battle seeds.
BattleSeedDealer::BattleSeedDealer(uint64_t backendSeed) : mRandom(MixSeed(backendSeed ^ 0x626174746c65ULL)) {}

int64_t BattleSeedDealer::Deal() {
    // Each draw changes the generator's state, so two starts at once must take turns.
    std::lock_guard lock(mMutex);
    // Dropping the low 33 of 64 bits leaves 31, so the largest seed is 2147483647 and the cast
    // can't turn negative.
    return static_cast<int64_t>(mRandom() >> 33);
}

json BattleSnapshot(PlayerStore& player, PlayerStore* opponent, const BoundOpponent* bound) {
    json userData = json::object();
    // Stored texts are copied as strings, unparsed, and a key the player lacks is left out rather
    // than written empty.
    for (const char* key : {"CardData", "Deck", "SkinID", "ShamanUpgradeData", "TutorialNum"})
        if (auto text = player.UserData(key)) userData[key] = *text;
    json statistics = json::object();
    for (const char* name : {"PlayerLevel", "PVPDeck", "PVP", "TrialTripleSpeed"})
        if (auto value = player.Statistic(name)) statistics[name] = *value;
    // The client counts either store's triple package as owned.
    bool tripleSpeed = false;
    for (const auto& item : player.Inventory())
        tripleSpeed = tripleSpeed || item.itemId == kTripleSpeedItem ||
                      item.itemId == "com.quarvel.brackmoor.inapp.triplepackage";
    json snapshot = {{"UserData", std::move(userData)}, {"Statistics", std::move(statistics)}, {"TripleSpeed", tripleSpeed}};
    // Both the opponent's store and the bound record are needed: the first gives the profile, the
    // second the id and name. With either one null the snapshot has no "Opponent".
    if (opponent && bound) {
        json answer = PvpProfile::Read(*opponent).Answer();
        answer["Id"] = bound->playerId;
        answer["Nickname"] = bound->nickname;
        snapshot["Opponent"] = std::move(answer);
    }
    return snapshot;
}

// Takes the battle by value and overwrites its seed and snapshot, so the caller fills in only the
// other fields. Both must be set before the store, or the saved record would not match the seed in
// the reply.
void OpenNewBattle(CloudContext& ctx, OpenBattle battle, PlayerStore* opponent, json& reply) {
    battle.seed = ctx.BattleSeeds().Deal();
    battle.snapshot = BattleSnapshot(ctx.Player(), opponent, battle.opponent ? &*battle.opponent : nullptr);
    StoreOpenBattle(ctx.Player(), battle);
    reply["BattleSeed"] = battle.seed;
}

// Gives none when no result is stored or its mode is out of range. Cards and chests are stored as
// JSON objects and turned back into integer maps.
std::optional<SettledResult> LastBattleResult(const PlayerStore& player) {
    json stored = UserDataJson(player, "LastBattleResult", nullptr);
    if (!stored.is_object() || !IsMode(stored.value("mode", 0))) return std::nullopt;
    SettledResult result;
    result.mode = static_cast<BattleMode>(stored.value("mode", 0));
    result.rowId = stored.value("id", 0);
    result.clear = stored.value("clear", false);
    result.gold = stored.value("gold", int64_t{0});
    result.gems = stored.value("gems", int64_t{0});
    result.hearts = stored.value("hearts", int64_t{0});
    result.cards = IntMapFrom(stored.value("cards", json::object()));
    result.chests = IntMapFrom(stored.value("chests", json::object()));
    result.openings = stored.value("openings", 0);
    result.doubled = stored.value("doubled", false);
    return result;
}

// Replaces the earlier result as a whole, so a caller that spends an opening or sets the doubled
// flag must pass on the other fields unchanged.
void StoreLastBattleResult(PlayerStore& player, const SettledResult& result) {
    json stored = {{"mode", static_cast<int>(result.mode)},
                   {"id", result.rowId},
                   {"clear", result.clear},
                   {"gold", result.gold},
                   {"gems", result.gems},
                   {"hearts", result.hearts},
                   {"cards", IntMapJson(result.cards)},
                   {"chests", IntMapJson(result.chests)},
                   {"openings", result.openings},
                   {"doubled", result.doubled}};
    player.SetUserData("LastBattleResult", stored.dump());
}

}  // namespace server
