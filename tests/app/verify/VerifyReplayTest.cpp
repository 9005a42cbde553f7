// brackmoor-verify on battles the real game played: each capture (VerifyCapture.cpp) holds the
// replay request our backend would build from a played battle's end call and the arguments that
// call claimed. The replay must reach the same end call; a log that was cut, capped, altered,
// replayed on another seed or emptied must not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "VerifierProcess.h"

using nlohmann::json;

namespace {

// One capture file in memory; both members stay null when the file is absent or is not a JSON
// object, which is what the tests' is_object checks catch.
struct Capture {
    json request, claim;
};

// Parses without exceptions: an absent file gives empty text, which parses to a discarded value,
// fails is_object and comes back as an empty Capture. A load problem thus shows as a failed
// assertion naming the capture, not as an uncaught exception.
Capture Load(const std::string& name) {
    std::ifstream file(std::string(BRACKMOOR_VERIFY_CAPTURES) + "/" + name + ".json");
    std::stringstream text;
    text << file.rdbuf();
    json all = json::parse(text.str(), nullptr, false);
    if (!all.is_object()) return {};
    return {all["request"], all["claim"]};
}

// The reply without its CPU time, which no two runs share.
json Outcome(json reply) {
    if (reply.is_object()) reply.erase("micros");
    return reply;
}

// Each call has a verifier process of its own, which goes out of scope with the reply, so no state
// passes between replays made this way.
json Replay(const json& request) {
    VerifierProcess verifier;
    return verifier.Ask(request);
}

// Sums over all scenes because a continued battle is logged as two: scenes of 1200 and 300 steps
// give 1500, to be compared with the single count in the reply.
uint64_t LoggedSteps(const json& log) {
    uint64_t steps = 0;
    for (const auto& scene : log["scenes"]) steps += scene["steps"].get<uint64_t>();
    return steps;
}

struct Mode {
    const char* capture;
    std::size_t scenes;
};

// GoogleTest finds this by its name and prints the capture's name for a parameter instead of its
// raw bytes.
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.capture; }

class VerifyPlayedBattle : public ::testing::TestWithParam<Mode> {};

TEST_P(VerifyPlayedBattle, ReplaysToTheEndCallTheGameMade) {
    const Capture capture = Load(GetParam().capture);
    ASSERT_TRUE(capture.request.is_object()) << "no capture " << GetParam().capture;
    EXPECT_EQ(capture.request["log"]["scenes"].size(), GetParam().scenes);
    const json reply = Replay(capture.request);
    ASSERT_TRUE(reply.is_object()) << "the verifier answered nothing";
    // Fatal, unlike the checks after it: those index a const reply, and nlohmann's const
    // operator[] requires the key to be there.
    ASSERT_EQ(reply.value("ok", false), true) << reply.dump();
    EXPECT_EQ(reply["id"], capture.request["id"]);
    EXPECT_EQ(reply["function"], capture.claim["function"]);
    EXPECT_EQ(reply["args"], capture.claim["args"]);
    // An equal step count shows that the replay ended on the very step where the log ends, not
    // merely with the same arguments.
    EXPECT_EQ(reply["steps"].get<uint64_t>(), LoggedSteps(capture.request["log"]));
    EXPECT_GT(reply["micros"].get<uint64_t>(), 0u);
}

// The capture name doubles as the test's name, so it must be unique here and hold only letters,
// digits and underscores. The number is the count of scenes expected in the log, two for the
// continued battles.
INSTANTIATE_TEST_SUITE_P(EveryMode, VerifyPlayedBattle,
                         ::testing::Values(Mode{"stage", 1}, Mode{"stage_window", 1}, Mode{"stage_continued", 2},
                                           Mode{"stage_continued_video", 2}, Mode{"reverse", 1},
                                           Mode{"dungeon", 1}, Mode{"endless", 1}, Mode{"pvp", 1},
                                           Mode{"reverse_window", 1}, Mode{"dungeon_window", 1},
                                           Mode{"endless_window", 1}, Mode{"pvp_window", 1}),
                         [](const auto& info) { return std::string(info.param.capture); });

class VerifyRefusal : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests below can index the
    // request without checking it again. Each works on a copy and leaves the fixture's capture as
    // loaded.
    void SetUp() override {
        stage = Load("stage");
        ASSERT_TRUE(stage.request.is_object()) << "no stage capture";
    }
    Capture stage;
};

TEST_F(VerifyRefusal, ALogCutShortLeavesTheBattleUnfinished) {
    json request = stage.request;
    json& scene = request["log"]["scenes"][0];
    // Integer division: 1801 steps give 900, an input at step 900 stays and one at 901 goes, so no
    // kept input is dated after the shortened end.
    const uint64_t half = scene["steps"].get<uint64_t>() / 2;
    // Made as an array from the start, since a default json with nothing pushed to it would be
    // written as null instead of [].
    json kept = json::array();
    for (const auto& input : scene["in"])
        if (input[0].get<uint64_t>() <= half) kept.push_back(input);
    scene["in"] = kept;
    scene["steps"] = half;
    const json reply = Replay(request);
    EXPECT_EQ(reply.value("ok", true), false) << reply.dump();
    EXPECT_EQ(reply.value("why", ""), "unfinished") << reply.dump();
    EXPECT_EQ(reply["steps"].get<uint64_t>(), half);
}

TEST_F(VerifyRefusal, AStepCapBelowTheBattlesLengthStopsIt) {
    json request = stage.request;
    const uint64_t steps = LoggedSteps(request["log"]);
    // Sixty steps under the logged length, so a log of 1500 steps is capped at 1440. The log
    // itself is unchanged, which leaves the cap as the only reason to stop.
    request["maxSteps"] = steps - 60;
    const json reply = Replay(request);
    EXPECT_EQ(reply.value("why", ""), "cap") << reply.dump();
    EXPECT_EQ(reply["steps"].get<uint64_t>(), steps - 60);
}

// The second summon of a cell the first one already holds: the client takes no tap on a cell
// that offers no place, so the log says more than the battle did.
TEST_F(VerifyRefusal, ASummonOnACellAlreadyTakenIsRejected) {
    json request = stage.request;
    json& inputs = request["log"]["scenes"][0]["in"];
    // An input is an array with its step at index 0 and its action at index 2; the search wants
    // the first action that is exactly [2].
    std::size_t cell = 0;
    while (cell < inputs.size() && !(inputs[cell][2].size() == 1 && inputs[cell][2][0] == 2)) ++cell;  // a Cell action
    ASSERT_LT(cell, inputs.size()) << "the stage log has no summon";
    // The entry before the tap is copied as its card, so the tap cannot be the first input.
    ASSERT_GT(cell, 0u);
    json card = inputs[cell - 1], tap = inputs[cell];
    // With the last input at step 1700 the card goes to 1730 and the tap to 1731, and the log must
    // run past 1731 for both to fall within the battle.
    const uint64_t at = inputs.back()[0].get<uint64_t>() + 30;
    ASSERT_LT(at + 1, request["log"]["scenes"][0]["steps"].get<uint64_t>());
    card[0] = at;
    tap[0] = at + 1;
    inputs.push_back(card);
    inputs.push_back(tap);
    const json reply = Replay(request);
    EXPECT_EQ(reply.value("why", ""), "rejected") << reply.dump();
}

TEST_F(VerifyRefusal, TheSameLogOnAnotherSeedDoesNotReachTheClaimedEnd) {
    json request = stage.request;
    request["seed"] = request["seed"].get<int64_t>() + 1;
    const json reply = Replay(request);
    // Two outcomes pass: a refusal, or an accepted replay whose arguments differ from the claim.
    // Only reaching the claimed end on the wrong seed fails.
    EXPECT_FALSE(reply.value("ok", false) && reply["args"] == stage.claim["args"]) << reply.dump();
}

TEST_F(VerifyRefusal, ALogOfAnotherVersionIsRejectedUnplayed) {
    json request = stage.request;
    request["log"]["app"] = "0.0.1-other";
    const json reply = Replay(request);
    EXPECT_EQ(reply.value("why", ""), "rejected") << reply.dump();
    // Zero steps tells a rejection made before play from one made on the way.
    EXPECT_EQ(reply["steps"], 0);
}

TEST(VerifyVersus, AnEmptyLogDoesNotWinTheBattle) {
    const Capture pvp = Load("pvp");
    ASSERT_TRUE(pvp.request.is_object()) << "no versus capture";
    json request = pvp.request;
    // Only the inputs go; the scenes and their step counts stay, so the battle is replayed with
    // nobody playing.
    for (auto& scene : request["log"]["scenes"]) scene["in"] = json::array();
    json win = pvp.claim["args"];
    // The claim may hold its type as text or as a number. The win is written in the same form,
    // otherwise the comparison below could differ by form alone and pass for nothing.
    win["type"] = win["type"].is_string() ? json("Win") : json(0);
    const json reply = Replay(request);
    EXPECT_FALSE(reply.value("ok", false) && reply["args"] == win) << reply.dump();
}

TEST(VerifyProcess, AnUnreadableRequestIsRefusedAndTheNextOneStillPlays) {
    const Capture stage = Load("stage");
    ASSERT_TRUE(stage.request.is_object());
    VerifierProcess verifier;
    // The object lacks its closing brace, so it is not valid JSON.
    const json garbled = verifier.Ask(std::string("{\"id\": 7, \"mode\": 1"));
    EXPECT_EQ(garbled.value("ok", true), false);
    EXPECT_EQ(garbled.value("why", ""), "bad-request");
    json noLog = stage.request;
    noLog["id"] = 8;
    // Valid JSON this time, but the log is an object with no scenes in it. The reply must still
    // carry the request's own id.
    noLog["log"] = {{"v", 1}};
    const json unlogged = verifier.Ask(noLog);
    EXPECT_EQ(unlogged["id"], 8);
    EXPECT_EQ(unlogged.value("why", ""), "bad-request") << unlogged.dump();
    const json played = verifier.Ask(stage.request);
    EXPECT_EQ(played.value("ok", false), true) << played.dump();
    EXPECT_EQ(verifier.Close(), 0);
}

// A pool restarts crashed verifiers: what a crashed one left in its folder must not pile up.
TEST(VerifyProcess, AFolderLeftByAVerifierThatNoLongerRunsIsRemovedAtTheNextStart) {
    // A child that exits at once yields a process id that was real and is no longer running. It
    // leaves by _exit so that it does not run the exit handlers copied from the test process.
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    // Reaps the child; until then it would remain as a zombie and its id would still count as an
    // existing process.
    waitpid(gone, nullptr, 0);
    const std::filesystem::path left = std::filesystem::temp_directory_path() / ("brackmoor-verify-" + std::to_string(gone));
    // The subfolder makes the leftover non-empty, so removing it takes a recursive delete.
    std::filesystem::create_directories(left / "bundles");
    VerifierProcess verifier;
    EXPECT_EQ(verifier.Close(), 0);
    EXPECT_FALSE(std::filesystem::exists(left));
}

// Engine state is global: a replay must leave nothing behind for the next one.
TEST(VerifyProcess, RequestsInOneProcessAnswerAsInSeparateProcesses) {
    const Capture stage = Load("stage"), reverse = Load("reverse");
    ASSERT_TRUE(stage.request.is_object() && reverse.request.is_object());
    // The yardstick: the stage replayed in a process that has played nothing else, with the CPU
    // time taken out.
    const json stageAlone = Outcome(Replay(stage.request));
    EXPECT_EQ(stageAlone.value("ok", false), true) << stageAlone.dump();
    VerifierProcess verifier;
    // The reverse battle must be accepted, which proves it was really played and had the chance to
    // leave state behind before the stage is asked for.
    EXPECT_EQ(verifier.Ask(reverse.request).value("ok", false), true);
    EXPECT_EQ(Outcome(verifier.Ask(stage.request)), stageAlone) << "the stage replayed after a reverse battle";
}

}  // namespace
