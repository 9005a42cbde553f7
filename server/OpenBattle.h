// The one open battle per player and the settled result of the last battle, the records every
// battle start, end and result call of the backend checks:
// - "CurrentBattle": the battle a start opened (mode, row id, items taken, start time on the
//   backend's clock, the bound opponent of a versus battle, whether it was continued), the seed the
//   backend dealt it and a snapshot of what its replay reads that later lobby calls could change
//   (BattleSnapshot). A new start replaces it; the matching end closes it, so an end without its
//   start, or a second end, finds nothing.
// - "LastBattleResult": what the end granted (gold, gems, hearts, card pieces), the chests of its
//   result with the openings left, and whether it was doubled; the result calls (doubling, result
//   chests, the first-fail chest) act only against it.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "server/PlayerStore.h"

namespace server {

class CloudContext;

// The battle modes, with the game's stage-type values.
enum class BattleMode { Stage = 1, InfiniteWave = 2, Reverse = 3, DailyDungeon = 4, PVP = 5 };

struct BoundOpponent {
    std::string playerId;
    std::string nickname;
    std::string skin;        // the figure name the opponent shows
    int64_t points = 0;      // the opponent's rank points when the battle started
    nlohmann::json cards = nlohmann::json::object();   // the opponent's deck cards, for the match record
};

struct OpenBattle {
    BattleMode mode = BattleMode::Stage;
    int rowId = 0;                      // stage, reverse or dungeon row; 0 where the mode has none
    std::vector<int> items;             // battle items taken at the start
    int64_t startedAt = 0;              // backend seconds
    std::optional<BoundOpponent> opponent;
    bool continued = false;
    int64_t seed = 0;                   // the battle generator's seed, dealt by the backend
    nlohmann::json snapshot = nlohmann::json::object();   // BattleSnapshot's record
};

// Where battle seeds come from: a generator of their own, seeded once from the backend's seed and
// advanced only by battle starts, so that dealing a seed moves none of the backend's other draws
// (rewards, chests, offers) and the seeds follow from the backend's seed alone.
class BattleSeedDealer {
public:
    explicit BattleSeedDealer(uint64_t backendSeed);
    // The seed of a new battle: [0, 2^31), so it reads alike as a JSON number and as the client's
    // seed.
    // Safe from calls running side by side.
    int64_t Deal();

private:
    std::mutex mMutex;
    std::mt19937_64 mRandom;
};

// What the replay of a battle reads of the players, as the battle start found it: the player's
// cards, decks, skins, shaman upgrades and tutorial step (user-data texts as stored), the
// statistics "PlayerLevel", "PVPDeck", "PVP" and "TrialTripleSpeed", and whether triple speed is
// owned; for a versus battle the opponent as "GetEnemyUserData" answers them, with their id and
// name.
//   {"UserData": {key: text}, "Statistics": {name: value}, "TripleSpeed": bool,
//    "Opponent": {"Id", "Nickname", "UserData", "Statistics"}}
nlohmann::json BattleSnapshot(PlayerStore& player, PlayerStore* opponent, const BoundOpponent* bound);

// Opens the battle with a new dealt seed and the snapshot, replacing any open one; the seed is
// answered in the start reply's "BattleSeed".
void OpenNewBattle(CloudContext& ctx, OpenBattle battle, PlayerStore* opponent, nlohmann::json& reply);

struct SettledResult {
    BattleMode mode = BattleMode::Stage;
    int rowId = 0;
    bool clear = false;
    int64_t gold = 0, gems = 0, hearts = 0;
    std::map<int, int> cards;           // card id -> pieces
    std::map<int, int> chests;          // chest id -> count, opened together by one opening
    int openings = 0;                   // chest openings left
    bool doubled = false;
};

std::optional<OpenBattle> FindOpenBattle(const PlayerStore& player);
// The open battle when it is of that mode and row; none otherwise.
std::optional<OpenBattle> MatchingOpenBattle(const PlayerStore& player, BattleMode mode, int rowId);
void StoreOpenBattle(PlayerStore& player, const OpenBattle& battle);
void CloseOpenBattle(PlayerStore& player);

std::optional<SettledResult> LastBattleResult(const PlayerStore& player);
void StoreLastBattleResult(PlayerStore& player, const SettledResult& result);

}  // namespace server
