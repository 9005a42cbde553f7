/*
 * Plays versus battles through the server's cloud functions, with bot accounts as opponents. The
 * calls have an order: GetEnemyUserData leaves an opponent pending, StartPVPBattle takes a ticket
 * and binds that opponent to the battle, and EndPVPBattle scores the match from what was bound.
 * The cases share the player's "PVP" points, the leaderboard and a settable clock, since the
 * weekly reset closes the start for a while and begins a new season. A second fixture writes a
 * bot's points directly, to test how far away an opponent may be.
 */
#include <set>
#include <string>

#include "BattleFixture.h"
#include "data/NicknameText.h"
#include "server/AccountStorage.h"
#include "server/Accounts.h"
#include "server/Database.h"
#include "server/PvpBots.h"
#include "server/PlayerStore.h"

namespace {

// Prepares a player who may start versus battles: the bots exist and the level is at the required
// 7. The helpers find opponents through the leaderboard, while BotAccounts() looks into the
// database itself.
class PvpTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        if (IsSkipped()) return;
        mServer->Administer(server::EnsurePvpBots);
        SetStatistic("PlayerLevel", 7);   // PVPOpenLevel
    }
    json Leaderboard() {
        // The page of 100 has to hold the player and the bots together; a shorter one would cut
        // bots off and upset the counts below.
        json reply = Call(mPlayer, "GetLeaderBoardAroundPlayer", {{"StatisticName", "PVP"}, {"MaxResultsCount", 100}});
        EXPECT_TRUE(reply["ok"]) << reply.dump();
        return reply["data"]["Leaderboard"];
    }
    json Bots() {
        json bots = json::array();
        for (const auto& entry : Leaderboard())
            if (entry["PlayFabId"] != mPlayer.id) bots.push_back(entry);
        return bots;
    }
    // Needs at least one bot: on an empty list the index yields null, and turning null into a
    // string throws.
    std::string SomeBot() { return Bots()[0]["PlayFabId"]; }
    // An opponent asked for and the battle started against them.
    std::string StartAgainst(const std::string& opponent) {
        // The request comes first because the start takes whichever opponent is pending. EXPECT is
        // used since ASSERT returns without a value and would not compile in a function that
        // returns a string.
        EXPECT_EQ(GameErrorOf(Run("GetEnemyUserData", {{"Id", opponent}})), 0);
        EXPECT_EQ(GameErrorOf(Run("StartPVPBattle")), 0);
        return opponent;
    }
    // The accounts marked as versus bots, and how many of them a login reaches.
    std::pair<int64_t, int64_t> BotAccounts() {
        std::pair<int64_t, int64_t> counts;
        mServer->Administer([&](server::Database& db, const server::TitleConfig&, int64_t) {
            const std::string_view key[] = {"PvpBot"};
            for (const auto& bot : db.AccountRows().WithUserData(key)) {
                ++counts.first;
                if (!db.AccountRows().IdentitiesOf(bot.id).empty()) ++counts.second;
            }
        });
        return counts;
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(PvpTest);

TEST_P(PvpTest, BotsAreMadeOnceWithoutLoginAndWithUniqueRuleAbidingNames) {
    EXPECT_EQ(BotAccounts(), std::make_pair(int64_t{server::kPvpBotCount}, int64_t{0})) << "none has a login";
    Restart(Config());
    // After the restart the bot set-up runs a second time over the stored accounts; an unchanged
    // count shows that it recognises the bots it made before.
    server::RegisterGameFunctions(*mServer);
    mServer->Administer(server::EnsurePvpBots);
    EXPECT_EQ(BotAccounts().first, server::kPvpBotCount) << "a restart adds none";

    std::set<std::string> names;
    const auto& settings = DataManager::GameSettings();
    for (const auto& bot : Bots()) {
        std::string name = bot["DisplayName"];
        EXPECT_EQ(NicknameText::Check(name, DataManager::BadWords(), settings.NicknameMinLength, settings.NicknameMaxLength),
                  NicknameFault::None)
            << name;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(server::kPvpBotCount));
}

TEST_P(PvpTest, ANewPlayerFindsBotsInEveryMatchmakingWindow) {
    int within25 = 0;
    std::map<int, int> inRing;   // window -> bots beyond half of it, within it
    for (const auto& bot : Bots()) {
        const int64_t points = bot["StatValue"];
        if (points <= 25) ++within25;
        // The rings join without gaps: (25, 50], (50, 100], up to (800, 1600]. A bot with 120
        // points counts only for window 200, as 120 > 100 and 120 <= 200, so bots near zero cannot
        // satisfy the wide windows.
        for (int window = 50; window <= 1600; window *= 2)
            if (points > window / 2 && points <= window) ++inRing[window];
    }
    EXPECT_GE(within25, 3);
    for (int window = 50; window <= 1600; window *= 2) EXPECT_GE(inRing[window], 1) << "window ±" << window;
}

TEST_P(PvpTest, TheOpponentsDataIsExactlyTheVersusPart) {
    json reply = Run("GetEnemyUserData", {{"Id", SomeBot()}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    std::set<std::string> keys, statistics;
    // Comparing whole key sets catches an extra key as well as a missing one, so any other part of
    // the opponent's data in the reply fails here.
    for (const auto& [key, value] : reply["UserData"].items()) keys.insert(key);
    for (const auto& [key, value] : reply["Statistics"].items()) statistics.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"CardData", "Deck", "SkinID", "ShamanUpgradeData"}));
    EXPECT_EQ(statistics, (std::set<std::string>{"PVP", "PVPDeck", "PlayerLevel"}));
    EXPECT_EQ(reply.size(), 2u);
    json deck = json::parse(reply["UserData"]["Deck"].get<std::string>());
    json cards = json::parse(reply["UserData"]["CardData"].get<std::string>());
    ASSERT_EQ(deck.size(), 1u) << "only the versus deck";
    ASSERT_EQ(deck["0"].size(), 5u);
    // Card data is keyed by the id as text, while the deck holds numbers, hence the conversion.
    for (const auto& id : deck["0"]) EXPECT_TRUE(cards.contains(std::to_string(id.get<int>()))) << id;
    EXPECT_EQ(cards.size(), 5u) << "only that deck's cards";

    ExpectRefused("GetEnemyUserData", {{"Id", mPlayer.id}}, GameError::ERR_CHECK_CONDITION);
    ExpectRefused("GetEnemyUserData", {{"Id", "NOBODY"}}, GameError::ERR_CHECK_CONDITION);
    ExpectRefused("GetEnemyUserData", {{"Id", 5}}, GameError::ERR_CHECK_CONDITION);
}

TEST_P(PvpTest, AnOpponentsUnreadableStoredDataIsLeftOut) {
    const Player other = Guest("device-unreadable");
    Result(Cloud(other, "InitializedUser"));
    // Writes the text as given, without parsing it, on the account of the caller. That is why the
    // calls below are made as the other player.
    mServer->RegisterCloudFunction("TestRawUserData", [](server::CloudContext& ctx, const json& args) {
        ctx.Player().SetUserData(args["key"].get<std::string>(), args["text"].get<std::string>());
        return server::CloudResult::Nothing();
    });
    // Two kinds of bad data: this deck is valid JSON but a list where an object is expected, and
    // the skin below does not parse at all.
    Result(Cloud(other, "TestRawUserData", {{"key", "Deck"}, {"text", "[1, 2]"}}));
    Result(Cloud(other, "TestRawUserData", {{"key", "SkinID"}, {"text", "{broken"}}));

    json reply = Run("GetEnemyUserData", {{"Id", other.id}});
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    std::set<std::string> keys;
    for (const auto& [key, value] : reply["UserData"].items()) keys.insert(key);
    EXPECT_EQ(keys, (std::set<std::string>{"ShamanUpgradeData"})) << "a deck that is not readable takes its cards along";
    EXPECT_TRUE(json::parse(reply["UserData"]["ShamanUpgradeData"].get<std::string>()).is_object());
}

TEST_P(PvpTest, AStartNeedsTheLevelAnOpponentTheSeasonAndATicket) {
    ExpectRefused("StartPVPBattle", json::object(), GameError::ERR_CHECK_CONDITION);   // no opponent asked for
    // This opponent stays pending through the refusals for level, tickets and closed season: the
    // start that succeeds below makes no new request. Each condition is restored before the next
    // is broken.
    ASSERT_EQ(GameErrorOf(Run("GetEnemyUserData", {{"Id", SomeBot()}})), 0);
    SetStatistic("PlayerLevel", 6);
    ExpectRefused("StartPVPBattle", json::object(), GameError::ERR_CHECK_CONDITION);
    SetStatistic("PlayerLevel", 7);
    const int64_t tickets = Currency("PV");
    mServer->RegisterCloudFunction("TestTickets", [](server::CloudContext& ctx, const json& args) {
        ctx.Player().SetCurrency("PV", args["n"].get<int64_t>());
        return server::CloudResult::Nothing();
    });
    Run("TestTickets", {{"n", 0}});
    ExpectRefused("StartPVPBattle", json::object(), GameError::ERR_DAILYDUNGEON_COUNT_ZERO);
    Run("TestTickets", {{"n", tickets}});
    // Monday 00:00 UTC is the weekly reset; RankInitTime is 60 minutes.
    const int64_t monday = 1773619200;   // 2026-03-16
    // 23:00 on Sunday and 00:30 on Monday both lie within the 60 minutes around the reset; at
    // 02:00 the start is open again.
    for (int64_t at : {monday - 3600, monday + 1800}) {
        mClock->Set(at);
        ExpectRefused("StartPVPBattle", json::object(), GameError::ERR_NOT_AVAILABLE_YET);
    }
    mClock->Set(monday + 2 * 3600);
    json reply = Run("StartPVPBattle");
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    EXPECT_EQ(reply["PVPTicket"], tickets - 1);
    EXPECT_EQ(Currency("PV"), tickets - 1);
    EXPECT_EQ(UserData("CurrentBattle")["mode"], 5);
    // The opponent is bound to the battle now, no longer pending.
    ExpectRefused("StartPVPBattle", json::object(), GameError::ERR_CHECK_CONDITION);
}

TEST_P(PvpTest, AnEndIsScoredFromTheBoundMatchNotFromTheBody) {
    const json bot = Bots()[5];
    const int64_t botPoints = bot["StatValue"];
    SetStatistic("PVP", 100);
    StartAgainst(bot["PlayFabId"]);
    const json forged = {{"type", 0}, {"playerID", bot["PlayFabId"]}, {"nickname", "Somebody"}, {"skinname", "Gold"},
                         {"point", 1000000}};
    // A different opponent and an unknown type are refused without ending the match, so the real
    // end below still succeeds.
    ExpectRefused("EndPVPBattle", {{"type", 0}, {"playerID", Bots()[6]["PlayFabId"]}}, GameError::ERR_CHECK_CONDITION);
    ExpectRefused("EndPVPBattle", {{"type", 7}, {"playerID", bot["PlayFabId"]}}, GameError::ERR_CHECK_CONDITION);
    const int64_t gold = Currency("GO");
    json reply = Result(Cloud(mPlayer, "EndPVPBattle", forged, "pvp-end"));
    ASSERT_EQ(GameErrorOf(reply), 0) << reply.dump();
    // A win gives 30 plus a twentieth of the points difference, kept from 10 to 50. Against 300
    // points: 30 + 200 / 20 = 40; against 600: 30 + 25 = 55, cut to 50. The division drops
    // fractions toward zero, so 90 points still give 30.
    const int64_t expected = std::clamp<int64_t>(30 + (botPoints - 100) / 20, 10, 50);
    EXPECT_EQ(reply["GetPVPPoint"], expected);
    EXPECT_EQ(reply["PVPPoint"], 100 + expected);
    EXPECT_EQ(Statistic("PVP"), 100 + expected);
    EXPECT_GE(reply["GetGold"].get<int64_t>(), 50);
    EXPECT_LE(reply["GetGold"].get<int64_t>(), 100);
    EXPECT_EQ(reply["Gold"], gold + reply["GetGold"].get<int64_t>());
    const json& record = reply["PVPRecord"]["0"];
    EXPECT_EQ(record["Nickname"], bot["DisplayName"]);
    EXPECT_EQ(record["Point"], botPoints);
    EXPECT_EQ(record["GetPoint"], expected);
    EXPECT_EQ(record["ResultType"], 0);
    EXPECT_EQ(reply["GrowQuest"], UserData("GrowQuestData"));
    EXPECT_EQ(Result(Cloud(mPlayer, "EndPVPBattle", forged, "pvp-end")), reply) << "a re-sent end answers the same";
    EXPECT_EQ(Statistic("PVP"), 100 + expected);
    ExpectRefused("EndPVPBattle", forged, GameError::ERR_CHECK_CONDITION);   // a second end
}

TEST_P(PvpTest, ALossNeverTakesThePointsBelowZero) {
    StartAgainst(SomeBot());
    // The loss is cut to the 3 points the player has, and the reply reports the -3 taken. The
    // points are set after the start and still count, so the end reads them when it is called.
    SetStatistic("PVP", 3);
    json reply = Run("EndPVPBattle", {{"type", 1}, {"playerID", SomeBot()}});
    EXPECT_EQ(reply["GetPVPPoint"], -3);
    EXPECT_EQ(reply["PVPPoint"], 0);
    EXPECT_EQ(reply["GetGold"], 0);
}

TEST_P(PvpTest, ANewSeasonRestoresTheBotsBasePoints) {
    const json before = Bots();
    SetStatistic("PVP", 700);
    mClock->Set(1773619200 + 7 * 24 * 3600);   // a Monday reset later
    const json after = Bots();
    ASSERT_EQ(after.size(), before.size());
    std::map<std::string, int64_t> points;
    // Points are matched by id, so the order of the two lists does not matter.
    for (const auto& bot : before) points[bot["PlayFabId"]] = bot["StatValue"];
    for (const auto& bot : after) EXPECT_EQ(bot["StatValue"], points[bot["PlayFabId"]]);
    const json combined = Combined();  // held: a range over a member of a temporary would dangle
    for (const auto& s : combined["InfoResultPayload"]["PlayerStatistics"])
        EXPECT_NE(s["StatisticName"], "PVP") << "a player starts the season again from nothing";
}

}  // namespace

namespace {

// Adds write access to another account's points. The tests of PvpTest do not run again under this
// class, as a TEST_P body belongs to the fixture it names.
class PvpReachTest : public PvpTest {
protected:
    void SetPoints(const std::string& playerId, int64_t points) {
        mServer->Administer([&](server::Database& db, const server::TitleConfig& config, int64_t now) {
            auto account = server::Accounts(db).FindByPlayerId(playerId);
            // A failed ASSERT leaves only the lambda: the points stay unwritten and the test goes
            // on with the failure recorded.
            ASSERT_TRUE(account);
            server::PlayerStore(db, config, account->id, account->playerId, now).SetStatistic("PVP", points);
        });
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(PvpReachTest);

TEST_P(PvpReachTest, OnlyAnOpponentTheSearchCouldFindIsBound) {
    // 13000 keeps both edges above zero: the widest window is 25 << 9 = 12800, so the reach runs
    // from 200 to 25800, and 199 and 25801 lie just outside.
    SetStatistic("PVP", 13000);
    // Taken once and kept: the loop moves this bot's points, so asking for the first bot again
    // could name another.
    const std::string bot = SomeBot();
    struct Case {
        int64_t points;
        int code;
    } cases[] = {
        {13000 + (25 << 9) + 1, GameError::ERR_CHECK_CONDITION},  // beyond every window
        {13000 - (25 << 9) - 1, GameError::ERR_CHECK_CONDITION},
        {13000 + (25 << 9), 0},                                    // the widest window's edges
        {13000 - (25 << 9), 0},
    };
    // The refused cases must come before the accepted ones. An accepted request leaves an opponent
    // pending, and the start tried after a later refusal could then succeed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        SetPoints(bot, c.points);
        if (c.code == 0) {
            EXPECT_EQ(Refusal("GetEnemyUserData", {{"Id", bot}}), 0);
            continue;
        }
        ExpectRefused("GetEnemyUserData", {{"Id", bot}}, c.code);
        // Nothing bound: the versus start finds no opponent to play.
        ExpectRefused("StartPVPBattle", json::object(), GameError::ERR_CHECK_CONDITION);
    }
}

}  // namespace
