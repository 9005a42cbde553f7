// Every battle end is replayed before anything is granted: the verifier is asked with the open
// battle as the start dealt it, its end must be the claimed one, and a replay that differs or does
// not end refuses the end with a code of its own, closing the battle as failed. The replay runs
// before the call takes the writer, so other players' calls go on meanwhile.
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>

#include "BattleFixture.h"
#include "server/PvpBots.h"

namespace {

using nlohmann::json;
using server::ReplayCase;
using server::ReplayVerdict;

// Gives the player what the battles here ask for, and lets a test script the replay with
// mVerifier->Answer() and read the requests back with Asked(). Until a test sets an answer, and
// again after Answer(nullptr), replays end as claimed.
class BattleReplayCheckTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        if (IsSkipped()) return;
        // The bots fill the PVP board, from which AnyBot() takes an opponent.
        mServer->Administer(server::EnsurePvpBots);
        SetStatistic("PlayerLevel", 7);
        SetCurrency("HE", 50);
        // Easy stages 1 to 5 count as cleared with three stars, progress that a fresh guest does
        // not have.
        Store("CurrentStageList", Cleared(5));
    }
    // A refused end still closes the open battle, so that entry is left out; whatever else differs
    // between two of these snapshots was written by the end.
    json RecordsButTheOpenBattle() {
        json records = Snapshot();
        records["UserData"].erase("CurrentBattle");
        return records;
    }
    std::string AnyBot() {
        json board = Call(mPlayer, "GetLeaderBoardAroundPlayer", {{"StatisticName", "PVP"}, {"MaxResultsCount", 100}});
        for (const auto& entry : board["data"]["Leaderboard"])
            if (entry["PlayFabId"] != mPlayer.id) return entry["PlayFabId"];
        ADD_FAILURE() << "no bot on the board";
        return {};
    }
    // The verdict of a replay that reached an end. The function and args are what the backend
    // holds against the claim; the 3600 steps match the one scene of BattleLogStandIn().
    static ReplayVerdict Played(std::string function, json args) {
        ReplayVerdict verdict;
        verdict.played = true;
        verdict.function = std::move(function);
        verdict.args = std::move(args);
        verdict.steps = 3600;
        return verdict;
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(BattleReplayCheckTest);

struct EndCase {
    const char* mode;
    std::function<void()> start;
    const char* end;
    json claim;
    json otherOutcome;   // the claim as the replay might end it otherwise
};

// Crosses six battle ends with seven replay verdicts, 42 cases on each engine. Every case starts a
// battle, has its end refused, compares the records and sends the same end again.
TEST_P(BattleReplayCheckTest, AnEndThatDoesNotReplayAsClaimedIsRefusedAndGrantsNothing) {
    const std::string bot = AnyBot();
    const int reverse = ReverseOf(1001);
    // The lambdas open the battle that the claim then ends. In the "a stage loss" row the replay
    // does better than the claim, which is refused just the same: the outcome has to be equal, not
    // merely as good.
    const EndCase ends[] = {
        {"stage", [this] { StartStage(1001); }, "EndBattle", {{"stageId", 1001}, {"clear", true}, {"starCount", 2}},
         {{"stageId", 1001}, {"clear", true}, {"starCount", 3}}},
        {"a stage loss", [this] { StartStage(1001); }, "EndBattle", {{"stageId", 1001}, {"clear", false}, {"starCount", 0}},
         {{"stageId", 1001}, {"clear", true}, {"starCount", 1}}},
        {"reverse", [&] { Run("StartReverseBattle", {{"reverseId", reverse}}); }, "EndReverseBattle",
         {{"reverseId", reverse}, {"clear", true}, {"starCount", 3}}, {{"reverseId", reverse}, {"clear", false}, {"starCount", 0}}},
        {"dungeon",
         [this] {
             // Stored on each start, so that the seven runs of this lambda do not depend on what
             // earlier ones left.
             Store("DailyDungeonRemainCount", 3);
             Run("StartDailyDungeonBattle", {{"dailyDungeonId", 1020}});
         },
         "EndDailyDungeonBattle", {{"dailyDungeonId", 1020}, {"clear", true}}, {{"dailyDungeonId", 1020}, {"clear", false}}},
        {"endless", [this] { Run("StartInfiniteWaveBattle"); }, "EndInfiniteWaveBattle", {{"wave", 1}}, {{"wave", 0}}},
        {"versus",
         [&] {
             SetCurrency("PV", 5);
             // StartPVPBattle names no opponent; the one fetched here is the one the battle is
             // bound to, so this call has to come first.
             Run("GetEnemyUserData", {{"Id", bot}});
             Run("StartPVPBattle");
         },
         "EndPVPBattle", {{"type", 0}, {"playerID", bot}, {"nickname", ""}, {"skinname", ""}, {"point", 0}},
         {{"type", 1}, {"playerID", bot}, {"nickname", ""}, {"skinname", ""}, {"point", 0}}},
    };
    struct Replayed {
        const char* what;
        std::function<ReplayVerdict(const EndCase&)> verdict;
    };
    // The first three verdicts were played to an end but differ from the claim in outcome,
    // function or fields; the other four did not get to an end. "another end function" answers
    // EndReverseBattle for EndBattle and EndBattle for the rest, so the name differs in every row.
    const Replayed replays[] = {
        {"another outcome", [](const EndCase& end) { return Played(end.end, end.otherOutcome); }},
        {"another end function", [](const EndCase& end) { return Played(std::string(end.end) == "EndBattle" ? "EndReverseBattle" : "EndBattle", end.claim); }},
        {"the claim with a field more", [](const EndCase& end) {
             // The claimed values are all kept, so one additional field is the whole difference:
             // the arguments are compared in full.
             json args = end.claim;
             args["extra"] = 1;
             return Played(end.end, args);
         }},
        {"a log that ran out", [](const EndCase&) { return ReplayVerdict::NotPlayed("unfinished", "log ended at step 120", 120); }},
        {"the step cap", [](const EndCase&) { return ReplayVerdict::NotPlayed("cap", "54000 steps", 54000); }},
        {"an input the battle did not take", [](const EndCase&) { return ReplayVerdict::NotPlayed("rejected", "summon on a blocked cell"); }},
        {"an unreadable log", [](const EndCase&) { return ReplayVerdict::NotPlayed("bad-request", "no scenes"); }},
    };
    int call = 0;
    for (const EndCase& end : ends)
        for (const Replayed& replay : replays) {
            SCOPED_TRACE(std::string(end.mode) + ": " + replay.what);
            // Puts the balance back to 50, whatever earlier cases took from it.
            SetCurrency("HE", 50);
            end.start();
            ASSERT_TRUE(UserData("CurrentBattle").is_object());
            // Taken after the start, so that what the start itself charged or wrote is not
            // mistaken for an effect of the end.
            const json before = RecordsButTheOpenBattle();
            mVerifier->Answer([&](const ReplayCase&) { return replay.verdict(end); });
            // Every case needs an id of its own, "end-0" to "end-41"; a repeated one would be
            // answered with an earlier case's cached reply.
            const std::string id = "end-" + std::to_string(call++);
            json refused = Result(Cloud(mPlayer, end.end, end.claim, id));
            EXPECT_EQ(GameErrorOf(refused), GameError::ERR_BATTLE_REPLAY_REFUSED) << refused.dump();
            EXPECT_EQ(RecordsButTheOpenBattle(), before) << "a refused end granted something";
            EXPECT_TRUE(UserData("CurrentBattle").is_null()) << "the battle is closed as failed";
            // Sent again it is answered from the reply cache, replaying nothing.
            const size_t asked = mVerifier->Asked().size();
            EXPECT_EQ(Result(Cloud(mPlayer, end.end, end.claim, id)), refused);
            EXPECT_EQ(mVerifier->Asked().size(), asked);
            // The answer set above refers to this pass's loop variables, so it is dropped before
            // they go.
            mVerifier->Answer(nullptr);
        }
}

TEST_P(BattleReplayCheckTest, AStageEndThatReplaysAsClaimedIsGrantedLossesToo) {
    json won = PlayStage(1001, true, 3);
    EXPECT_GT(won.value("GetGold", 0), 0);
    EXPECT_EQ(mVerifier->Asked().back().claimedFunction, "EndBattle");
    // Cloud() added a "battleLog" to the body, yet the claimed arguments come without it: the log
    // is split off before the comparison.
    EXPECT_EQ(mVerifier->Asked().back().claimedArgs, (json{{"stageId", 1001}, {"clear", true}, {"starCount", 3}}));

    // A loss counts toward the fail offer only once it replays to a loss.
    Store("SuccessiveFailCount", 0);
    StartStage(1002);
    // The replay ends in a win where the player claims a loss, so the end is refused and the fail
    // count stays at 0.
    mVerifier->Answer([](const ReplayCase& replay) {
        return Played("EndBattle", {{"stageId", replay.claimedArgs["stageId"]}, {"clear", true}, {"starCount", 1}});
    });
    EXPECT_EQ(Refusal("EndBattle", {{"stageId", 1002}, {"clear", false}, {"starCount", 0}}), GameError::ERR_BATTLE_REPLAY_REFUSED);
    EXPECT_EQ(UserData("SuccessiveFailCount"), 0);
    mVerifier->Answer(nullptr);
    // The refused end closed the battle, so the stage has to be started again before the honest
    // loss can be sent.
    StartStage(1002);
    EXPECT_EQ(GameErrorOf(EndStage(1002, false, 0)), 0);
    EXPECT_EQ(UserData("SuccessiveFailCount"), 1);
}

// Follows one stage battle from its start into the verifier's request: the seed must agree in the
// start's reply, the stored open battle and the request, and the snapshot must be the stored one.
TEST_P(BattleReplayCheckTest, TheReplayIsAskedWithTheOpenBattleAsItsStartDealtIt) {
    Store("StageItem", {{"1", 1}});
    json started = Run("StartStageBattle", {{"stageId", 1003}, {"itemList", {1}}});
    const json open = UserData("CurrentBattle");
    json log = BattleLogStandIn();
    log["scenes"][0]["in"] = json::array({json::array({12, "card", 0})});
    json ended = Run("EndBattle", {{"stageId", 1003}, {"clear", true}, {"starCount", 3}, {"battleLog", log}});
    ASSERT_EQ(GameErrorOf(ended), 0) << started.dump() << ended.dump();
    ASSERT_FALSE(mVerifier->Asked().empty());
    const json request = mVerifier->Asked().back().request;
    EXPECT_EQ(request["mode"], 1);
    EXPECT_EQ(request["rowId"], 1003);
    EXPECT_EQ(request["seed"], started["BattleSeed"]);
    EXPECT_EQ(request["seed"], open["seed"]);
    EXPECT_EQ(request["items"], json::array({1}));
    EXPECT_EQ(request["continued"], false);
    EXPECT_TRUE(request["opponent"].is_null());
    EXPECT_EQ(request["snapshot"], open["snapshot"]);
    EXPECT_EQ(request["log"], log) << "the log goes as it was sent";
    // 54,000 steps, which is fifteen minutes at 60 steps a second.
    EXPECT_EQ(request["maxSteps"], 15 * 60 * 60);

    // A versus battle carries its bound opponent.
    const std::string bot = AnyBot();
    SetCurrency("PV", 5);
    Run("GetEnemyUserData", {{"Id", bot}});
    Run("StartPVPBattle");
    Run("EndPVPBattle", {{"type", 1}, {"playerID", bot}, {"nickname", ""}, {"skinname", ""}, {"point", 0}});
    const json versus = mVerifier->Asked().back().request;
    EXPECT_EQ(versus["mode"], 5);
    EXPECT_EQ(versus["opponent"]["id"], bot);
    EXPECT_TRUE(versus["snapshot"].contains("Opponent"));

    // An endless battle may play no longer than the time since its start.
    Run("StartInfiniteWaveBattle");
    mClock->Advance(std::chrono::seconds(600));
    Run("EndInfiniteWaveBattle", {{"wave", 3}});
    // The 600 seconds passed plus 60 of allowance give 660 * 60 = 39,600 steps, less than the
    // 54,000 a stage gets.
    EXPECT_EQ(mVerifier->Asked().back().request["maxSteps"], (600 + 60) * 60);
}

class NoVerifierTest : public BattleReplayCheckTest {
protected:
    void SetUp() override {
        // Has to precede the base SetUp, where Start() hands mVerifier to the server; cleared
        // afterwards, it would leave that server with its verifier.
        mVerifier = nullptr;
        BattleReplayCheckTest::SetUp();
        if (IsSkipped()) return;
    }
};
BACKEND_TEST_ON_BOTH_ENGINES(NoVerifierTest);

// Without a verifier an end is not taken on trust: it gets the same refusal as a failed replay,
// and the battle is closed too.
TEST_P(NoVerifierTest, AnEndOnABackendWithoutAVerifierIsRefused) {
    StartStage(1001);
    EXPECT_EQ(Refusal("EndBattle", {{"stageId", 1001}, {"clear", true}, {"starCount", 3}}),
              GameError::ERR_BATTLE_REPLAY_REFUSED);
    EXPECT_TRUE(UserData("CurrentBattle").is_null());
}

// A verifier that holds each replay until the test lets it go.
struct Gate {
    // Guards both entered and open. One condition variable serves the replays waiting for open and
    // the test waiting for entered, hence notify_all on each change.
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    bool open = false;
    void Enter() {
        std::unique_lock lock(mutex);
        ++entered;
        changed.notify_all();
        // Waiting releases the mutex, so more replays can enter and Open() can take it. The gate
        // stays open once opened, and later replays pass straight through.
        changed.wait(lock, [this] { return open; });
    }
    bool WaitEntered(int count) {
        std::unique_lock lock(mutex);
        // False after ten seconds, so a replay that is not asked for fails the test instead of
        // hanging it.
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return entered >= count; });
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// The first end is held in its replay while the same stage is started again, which deals a new
// battle. Once let go, the end finds another battle than the one it replayed and has to replay
// that one.
TEST_P(BattleReplayCheckTest, OtherCallsGoOnWhileAReplayRunsAndAChangedBattleIsReplayedAgain) {
    StartStage(1001);
    const int64_t firstSeed = UserData("CurrentBattle")["seed"];
    Gate gate;
    mVerifier->Answer([&gate](const ReplayCase& replay) {
        gate.Enter();
        return Played(replay.claimedFunction, replay.claimedArgs);
    });
    auto ended = std::async(std::launch::async, [this] { return EndStage(1001, true, 3); });
    // The end has now read the first battle and is inside its replay, so the start sent next is
    // sure to come between the two.
    ASSERT_TRUE(gate.WaitEntered(1));
    // Meanwhile the writer serves other calls: here the same player starts the stage afresh.
    auto other = std::async(std::launch::async, [this] { return StartStage(1001); });
    const bool served = other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // A failed ASSERT leaves the test, and the futures' destructors then wait for their threads;
    // with the gate still shut those would not finish.
    if (!served) gate.Open();
    ASSERT_TRUE(served) << "a call waited on another call's replay";
    EXPECT_EQ(GameErrorOf(other.get()), 0);
    const int64_t secondSeed = UserData("CurrentBattle")["seed"];
    ASSERT_NE(secondSeed, firstSeed);
    gate.Open();
    EXPECT_EQ(GameErrorOf(ended.get()), 0);
    // The end replayed the battle it found under the writer, not the one it read before.
    const auto asked = mVerifier->Asked();
    // One replay for the battle read at first and one for the battle that replaced it.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].request["seed"], firstSeed);
    EXPECT_EQ(asked[1].request["seed"], secondSeed);
}

// Both sends share the call id "the-end", which is what marks the second as a copy of the first.
TEST_P(BattleReplayCheckTest, AnEndSentAgainWhileItReplaysWaitsForItAndReplaysNothing) {
    StartStage(1001);
    Gate gate;
    mVerifier->Answer([&gate](const ReplayCase& replay) {
        gate.Enter();
        return Played(replay.claimedFunction, replay.claimedArgs);
    });
    const json end = {{"stageId", 1001}, {"clear", true}, {"starCount", 3}};
    auto first = std::async(std::launch::async, [&] { return Result(Cloud(mPlayer, "EndBattle", end, "the-end")); });
    ASSERT_TRUE(gate.WaitEntered(1));
    auto again = std::async(std::launch::async, [&] { return Result(Cloud(mPlayer, "EndBattle", end, "the-end")); });
    // The gate is shut, so no reply exists yet; a timeout here means that the copy is waiting,
    // neither refused nor answered early.
    EXPECT_EQ(again.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the copy was answered before the first send was";
    gate.Open();
    const json granted = first.get();
    EXPECT_EQ(GameErrorOf(granted), 0);
    EXPECT_EQ(again.get(), granted);
    // A copy that replayed for itself would have made this 2, even with an equal reply.
    EXPECT_EQ(mVerifier->Asked().size(), 1u);
}

}  // namespace
