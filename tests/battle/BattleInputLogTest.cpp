// The battle's input log: what the handlers acted on, kept with its step, in a text form that reads
// back the same and refuses what is not a log of its version.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "battle/BattleInputLog.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

// Runs a real engine with a listener that stands in for the battle's handlers. A tap left of x 100
// reports Card and one left of 50 reports Cell as well, so x 40 gives two actions, 70 gives one
// and 500 none. The log is static state shared by the tests, hence the reset both before and after
// each.
class BattleInputLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoLevel(99);
        BattleInputLog::Reset();
        eng = std::make_unique<engine::Engine>();
        // Took names no event, so it has to be called while the listener is handling one; the log
        // ties the action to that event.
        listener = engine::Input::AddListener([this](const engine::InputEvent& e) {
            if (e.kind == engine::InputKind::Tap && e.position.x < 100) BattleInputLog::Took(BattleAction::Card);
            if (e.kind == engine::InputKind::Tap && e.position.x < 50) BattleInputLog::Took(BattleAction::Cell);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is destroyed.
        engine::Input::RemoveListener(listener);
        BattleInputLog::Reset();
    }
    static BattleLog Header() {
        BattleLog header;
        header.app = "1.0.0";
        header.tables = "digest";
        header.screenWidth = 720;
        header.screenHeight = 1280;
        header.deck = {101, 102};
        return header;
    }
    // A tap posted between two steps is logged under the number of the step that follows.
    static void Tap(float x, float y) { engine::Input::Post({engine::InputKind::Tap, {x, y}, {}, 0, {}}); }

    std::unique_ptr<engine::Engine> eng;
    int listener = 0;
};

TEST_F(BattleInputLogTest, AnEventAHandlerActedOnIsKeptOnceWithItsStepAndAllItsActions) {
    // Runs before the scene begins and is not counted; the five steps after BeginScene are.
    eng->Step();
    BattleInputLog::BeginScene(false, Header());
    eng->Step();          // step 1
    Tap(40, 300);         // a card and a cell
    Tap(500, 300);        // nothing took it
    eng->Step();          // step 2
    eng->Step();
    Tap(70, 10);          // a card
    eng->Step();          // step 4
    BattleInputLog::Answered("ContinueGameWithGem", true);
    BattleInputLog::Answered("GetTitleData", true);   // no battle waits for it
    eng->Step();
    const BattleLog& log = BattleInputLog::Close();
    ASSERT_EQ(log.scenes.size(), 1u);
    EXPECT_EQ(log.scenes[0].steps, 5u);
    const auto& in = log.scenes[0].inputs;
    // Three taps and two answers leave three entries: the tap at 500 drew no action, and
    // GetTitleData is not logged.
    ASSERT_EQ(in.size(), 3u);
    EXPECT_EQ(in[0].step, 2u);
    EXPECT_EQ(in[0].actions, (std::vector{BattleAction::Card, BattleAction::Cell}));
    EXPECT_EQ(in[0].position, (engine::Vector2{40, 300}));
    EXPECT_EQ(in[1].step, 4u);
    EXPECT_EQ(in[1].actions, std::vector{BattleAction::Card});
    EXPECT_EQ(in[2].what, BattleLogEntry::kAnswer);
    EXPECT_EQ(in[2].target, "ContinueGameWithGem");
    // The answer's success flag is kept as a number, 1 for true.
    EXPECT_EQ(in[2].value, 1);
    EXPECT_EQ(log.deck, (std::vector{101, 102}));
}

TEST_F(BattleInputLogTest, AContinuedBattleKeepsOneLogWithAPartPerScene) {
    BattleInputLog::BeginScene(false, Header());
    Tap(10, 10);
    eng->Step();
    eng->Step();
    BattleInputLog::CloseScene();   // the continue leaves the scene
    // Falls between the two scenes and counts for neither: the first stays at 2 steps and the
    // second starts from zero.
    eng->Step();
    BattleLog other = Header();
    // A different deck, so that the check on the log's deck shows whether a continue overwrites
    // the header.
    other.deck = {999};
    BattleInputLog::BeginScene(true, other);
    eng->Step();
    Tap(20, 20);
    eng->Step();
    const BattleLog& log = BattleInputLog::Close();
    ASSERT_EQ(log.scenes.size(), 2u);
    EXPECT_EQ(log.deck, (std::vector{101, 102})) << "the header is the first scene's";
    EXPECT_EQ(log.scenes[0].steps, 2u);
    ASSERT_EQ(log.scenes[1].inputs.size(), 1u);
    EXPECT_EQ(log.scenes[1].inputs[0].step, 2u) << "steps count from the scene's own start";
    // A new battle starts a log of its own.
    BattleInputLog::BeginScene(false, other);
    EXPECT_EQ(BattleInputLog::Current().scenes.size(), 1u);
    EXPECT_EQ(BattleInputLog::Current().deck, std::vector{999});
}

// The reloaded scene's manager wakes before the left scene's is destroyed: the late close of the
// left scene must neither end the new part nor take its steps.
TEST_F(BattleInputLogTest, AContinuedSceneThatWakesBeforeTheLeftOneIsDestroyedKeepsBothParts) {
    // The returned number identifies this part, so that it can still be closed by name once
    // another has begun.
    const uint64_t first = BattleInputLog::BeginScene(false, Header());
    eng->Step();
    Tap(10, 10);
    eng->Step();
    eng->Step();                    // step 3
    BattleInputLog::BeginScene(true, Header());
    // Passing the first part's number is what spares the second: a plain CloseScene would end the
    // part now running, and the three steps below would be lost from it.
    BattleInputLog::CloseScene(first);
    eng->Step();
    Tap(20, 20);
    eng->Step();                    // step 2 of the new part
    eng->Step();
    const BattleLog& log = BattleInputLog::Close();
    ASSERT_EQ(log.scenes.size(), 2u);
    EXPECT_EQ(log.scenes[0].steps, 3u);
    ASSERT_EQ(log.scenes[0].inputs.size(), 1u);
    EXPECT_EQ(log.scenes[1].steps, 3u);
    ASSERT_EQ(log.scenes[1].inputs.size(), 1u);
    EXPECT_EQ(log.scenes[1].inputs[0].step, 2u);
}

TEST_F(BattleInputLogTest, TheTextFormReadsBackTheSameLog) {
    BattleLog log = Header();
    log.speed = 2;
    log.autoPlacement = true;
    BattleLogEntry drag;
    drag.step = 7;
    drag.what = static_cast<int>(engine::InputKind::DragMove);
    drag.actions = {BattleAction::DragOver};
    // Both fractions are exact in binary, so the values read back can be compared for equality.
    drag.position = {12.5f, 300.25f};
    drag.delta = {-3, 4};
    BattleLogEntry answer;
    answer.step = 9;
    // The field is an int because it holds either an engine input kind or this marker for a server
    // answer.
    answer.what = BattleLogEntry::kAnswer;
    answer.actions = {BattleAction::Answer};
    answer.target = "ContinueGameWithGem";
    answer.value = 1;
    BattleLogEntry tap;
    tap.step = 9;
    tap.actions = {BattleAction::Speed};
    tap.afterPress = true;
    log.scenes = {{10, {drag, answer}}, {3, {}}};
    log.scenes[1].inputs.push_back(tap);
    // An input may not lie past its scene's end, so the tap's step 9 is lowered to 3. That is the
    // last step of this scene, which is still allowed.
    log.scenes[1].inputs[0].step = 3;
    std::string error;
    auto read = BattleLog::FromJson(engine::Json::parse(log.ToJson().dump()), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->ToJson(), log.ToJson());
    // Comparing only the JSON would miss a field that ToJson leaves out, since both texts would
    // lack it; this compares the entries themselves.
    EXPECT_EQ(read->scenes, log.scenes);
}

TEST_F(BattleInputLogTest, ATextThatIsNoLogOfThisFormIsRefusedWithItsReason) {
    // Each case spoils its own copy of this one log, so the single edit is the only reason for a
    // refusal.
    const engine::Json good = [] {
        BattleLog log = Header();
        log.scenes = {{5, {}}};
        return log.ToJson();
    }();
    struct Case {
        const char* what;
        // An input row starts with its step, kind and list of actions, so {6, 0, {1}} is an input
        // at step 6 of a scene with 5 steps.
        std::function<void(engine::Json&)> spoil;
    } cases[] = {
        {"another format", [](engine::Json& j) { j["v"] = 2; }},
        {"no version", [](engine::Json& j) { j.erase("app"); }},
        {"no scenes", [](engine::Json& j) { j["scenes"] = engine::Json::array(); }},
        {"an input past the scene's end", [](engine::Json& j) { j["scenes"][0]["in"] = {{6, 0, {1}}}; }},
        {"inputs out of order", [](engine::Json& j) { j["scenes"][0]["in"] = {{3, 0, {1}}, {2, 0, {1}}}; }},
        {"an unknown input kind", [](engine::Json& j) { j["scenes"][0]["in"] = {{1, 55, {1}}}; }},
        {"an unknown action", [](engine::Json& j) { j["scenes"][0]["in"] = {{1, 0, {99}}}; }},
        {"a place that is no number", [](engine::Json& j) { j["scenes"][0]["in"] = {{1, 0, {1}, "x"}}; }},
        {"a negative step", [](engine::Json& j) { j["scenes"][0]["in"] = {{-1, 0, {1}}}; }},
    };
    std::string error;
    ASSERT_TRUE(BattleLog::FromJson(good, error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Json spoiled = good;
        c.spoil(spoiled);
        // Cleared so that a reason left by the previous case cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(BattleLog::FromJson(spoiled, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
