// The endless-wave window made from its template on the game's own backend in this process: the
// claims, the chests they owe and the start as the backend grants and refuses them.
#include <gtest/gtest.h>

#include "backend/RequestChests.h"
#include "backend/ResponseChests.h"
#include "battle/ModeBattleInfos.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringConstants.h"
#include "framework/StringTable.h"
#include "lobby/LobbyCalls.h"
#include "lobby/LobbyHooks.h"
#include "modes/InfiniteWavePanel.h"
#include "modes/InfiniteWaveRewardSlot.h"
#include "modes/InfiniteWaveTemplates.h"
#include "modes/SeasonBoardTemplates.h"
#include "tests/modes/ModeBackendFixture.h"

using namespace engine;

namespace {

// Drives the endless-wave window against the game functions running in this process, so a click
// travels through the transport to the backend and its answer comes back into the player model.
// The account exists twice, as backend records and as the client's model: a test sets both sides
// when they should agree and only one when they should differ. The login has to come before the
// statistics, which are set through its session ticket. The transport's call log and the list of
// revealed chest ids then show what was asked for and what was opened.
class InfiniteWaveBackendTest : public ModeBackendTest {
protected:
    InfiniteWaveBackendTest() {
        RegisterSeasonBoardTemplates();
        RegisterInfiniteWaveTemplates();
        auto object = GameObject::Create("GameInstanceManager");
        gameObject = object;
        game = object->AddComponent<GameInstanceManager>();
        game->SetEnabled(false);   // no start-up of its own
        // The battle scene is registered with an empty builder, so a start that is accepted can
        // load it without bringing up a battle.
        SceneManager::Current().Register(GameInstanceManager::BATTLE_SCENE, [] {});
        // The reveal hands back a result that is already done, so whoever waits on it can go on to
        // the next chest at once; the ids are kept in the order revealed.
        LobbyHooks::OpenChestReveal = [this](const ChestData& chest) {
            revealed.push_back(chest.ID);
            auto done = std::make_shared<WindowResult<>>();
            done->Done();
            return done;
        };
        LogIn("device-wave", "Waver");
        const int level = DataManager::GameSettings().InfiniteWaveOpenLevel;
        SetStatistic("PlayerLevel", level);
        model->Level = level;
        panel = Spawn<InfiniteWavePanel>(InfiniteWaveTemplates::PANEL);
    }
    ~InfiniteWaveBackendTest() override {
        // The hook is static and captures this fixture, so it must be cleared before the fixture
        // is gone.
        LobbyHooks::OpenChestReveal = nullptr;
        Time::SetTimeScale(1);
    }
    void BestWave(int wave) {
        SetStatistic("InfiniteWave", wave);
        model->MaxInfiniteWave = wave;
    }
    int Sent(const std::string& name) const { return transport->Calls(name); }

    GameObjectPtr gameObject;
    GameInstanceManager* game = nullptr;
    InfiniteWavePanel* panel = nullptr;
    std::vector<int> revealed;
};

TEST_F(InfiniteWaveBackendTest, AMilestoneOwingOneChestTwiceOpensAndRevealsItTwiceAndLeavesNothingOwed) {
    BestWave(80);   // milestone 8 (wave 80) gives two of chest 104
    model->InfiniteWaveData.clear();   // no claim records yet: shown and sent as not taken
    panel->OpenPanel();
    ASSERT_EQ(panel->CurrentWave(), 80);
    ASSERT_FALSE(panel->mNormalSlot->IsLock());
    panel->OnClickGetNormalItem();
    ASSERT_TRUE(Until([&] { return revealed.size() == 2 && Sent("OpenInfiniteWaveChest") == 2; }, 1200));
    // The condition is never true, so this simply runs 30 more frames, in which a surplus third
    // opening would show up in the counts below.
    Until([] { return false; }, 30);
    EXPECT_EQ(revealed, (std::vector<int>{104, 104}));
    EXPECT_EQ(Sent("OpenInfiniteWaveChest"), 2);
    EXPECT_TRUE(model->InfiniteWaveData[8].IsNormalBuy);
    EXPECT_TRUE(Shown(panel->mNormalSlot.Get(), "Obj_isBuyCheck"));

    // Nothing more is owed: the backend refuses a third opening.
    auto third = LobbyCalls::Send<RequestOpenInfiniteWaveChest, ResponseOpenInfiniteWaveChest>(
        RequestOpenInfiniteWaveChest(104), false);
    ASSERT_TRUE(Until([&] { return third->IsDone; }));
    EXPECT_FALSE(third->IsSucceeded);
}

TEST_F(InfiniteWaveBackendTest, TheStartTakesTheBackendsHeartsAndARefusedOneRestoresTheRecord) {
    SetCurrency("HE", 30);
    model->Currency.Heart = 30;
    auto previous = std::make_shared<InfiniteWaveBattleInfo>();
    game->SetBattleInfo(previous);
    panel->OpenPanel();

    // The backend holds the account below the mode's level: refused, the record put back.
    SetStatistic("PlayerLevel", 1);
    // The model still holds the open level, so the window's own check passes and the request
    // really goes out; only the backend, now at level 1, can refuse it.
    panel->OnClickBattleStart();
    ASSERT_TRUE(Until([&] { return Sent("StartInfiniteWaveBattle") == 1; }));
    Until([] { return false; }, 30);
    EXPECT_EQ(game->NextBattleInfo, previous);
    EXPECT_EQ(model->Currency.Heart, 30);
    if (auto* popup = globalPopup) popup->Close();

    SetStatistic("PlayerLevel", DataManager::GameSettings().InfiniteWaveOpenLevel);
    // A scale of 2 makes the accepted start visible: the wait below ends when the start sets the
    // scale back to 1.
    Time::SetTimeScale(2);
    panel->OnClickBattleStart();
    ASSERT_TRUE(Until([&] { return Time::TimeScale() == 1; }));
    EXPECT_EQ(Sent("StartInfiniteWaveBattle"), 2);
    EXPECT_NE(game->NextBattleInfo, previous);
    EXPECT_TRUE(dynamic_cast<InfiniteWaveBattleInfo*>(game->NextBattleInfo.get()));
    EXPECT_EQ(model->Currency.Heart, 30 - DataManager::GameSettings().InfiniteHeartCount)
        << "the wallet shown takes the backend's new total";
}

TEST_F(InfiniteWaveBackendTest, InTheSeasonResetWindowTheStartIsRefusedWithoutAsking) {
    SetCurrency("HE", 30);
    model->Currency.Heart = 30;
    panel->OpenPanel();
    ASSERT_TRUE(Until([&] { return Sent("GetLeaderBoard") > 0 && panel->SeasonEnd(); }));
    // Ten minutes before the season's end lies inside the reset window. The end is known only once
    // the leaderboard answer has arrived, hence the wait above.
    DateTime::SetNowForTests(panel->SeasonEnd()->AddMinutes(-10).ToUniversalTime());
    Until([] { return false; }, 2);
    ASSERT_TRUE(panel->IsInitTime());
    panel->OnClickBattleStart();
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::CANT_PLAY_INIT_TIME));
    Until([] { return false; }, 30);
    EXPECT_EQ(Sent("StartInfiniteWaveBattle"), 0);
}

}  // namespace
