// The stage result driven through its template against the scripted backend: the stars, the reward
// cells and their apply, the chest opening and its failure, the doubling, the way out and the
// first tutorial battles' deck.
#include <memory>

#include "backend/PlayerModelServices.h"
#include "battle_screens/PopupStageResult.h"
#include "data/DataManager.h"
#include "engine/Time.h"
#include "framework/StringConstants.h"
#include "tests/battle_screens/ResultPopupFixture.h"

namespace {

// Opens the stage-result popup with hand-made battle replies and checks what it shows, sends and
// refuses. Play picks the stage and must come before an opening; Clear then opens a three-star win
// and waits until the star and reward routines are done. From there the tests tap buttons or call
// the click handlers, step frames, and read the outcome from the reward cells, the toast, the
// loaded scenes, the player model and the scripted backend's call log. Answers and refusals have
// to be scripted before the click that triggers the call.
class StageResultTest : public ResultPopupTest {
protected:
    // A test starts with stage 1005 as the battle played and a team of one card and four empty
    // slots; a test that needs another stage or deck replaces these before it opens the popup.
    StageResultTest() {
        Play(1005);
        popup = registry->StageResult();
        game->GameSave.LastedSelectTeamIndex = 0;
        model->Decks[0] = {1000001, 0, 0, 0, 0};
    }
    // The table row is copied into a new battle info, so costs changed in the table afterwards
    // don't reach it. The id must exist, as the result of Find is dereferenced. The game holds the
    // same object as `stage`, which lets a test read back what the popup writes to it.
    void Play(int stageId) {
        stage = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(stageId));
        game->SetBattleInfo(stage);
    }
    // GetGold and GetHeart are the amounts won, Gold and Heart the balances after the battle. The
    // balances assume a player with no gold and the fixture's 10 hearts: Reply(250, 1, ...) says
    // Gold 250 and Heart 11. The maps go from id to count.
    static std::shared_ptr<ResponseBattleEnd> Reply(int gold, int hearts, std::map<int, int> cards,
                                                    std::map<int, int> chests = {}) {
        auto reply = std::make_shared<ResponseBattleEnd>();
        reply->GetGold = gold;
        reply->Gold = gold;
        reply->GetHeart = hearts;
        reply->Heart = 10 + hearts;
        reply->GetCards = std::move(cards);
        reply->Chests = std::move(chests);
        return reply;
    }
    // A clear of three stars with `reply`, its stars and rewards done.
    void Clear(std::shared_ptr<ResponseBattleEnd> reply) {
        popup->OpenPopup(BattleFinishType::Clear, 3, std::move(reply));
        // A failed assertion here ends this helper, not the test that called it.
        ASSERT_TRUE(Settled(popup));
    }
    // Follows the order the popup relies on: the tap that asks for the video, the event that the
    // video was watched, then the request. The wait ends when a request has been counted and the
    // network no longer blocks. As the count is compared with zero, it marks the first double of a
    // test.
    void Double() {
        ASSERT_TRUE(Tap("PopupStageResult/Button_GetRewardDouble"));
        VideoWatched();
        ASSERT_TRUE(RunUntil([&] { return backend->Calls("GetRewardDouble") > 0 && !network->IsBlocking(); }));
        Frames(3);
    }
    // A star is gray until its effect factor is exactly 0. Valid indices are 0 to 2.
    bool StarLit(int i) { return popup->mStars.mGrayScale_Talismans[i]->EffectFactor() == 0; }

    PopupStageResult* popup = nullptr;
    std::shared_ptr<StageBattleInfo> stage;
};

TEST_F(StageResultTest, TheStarsLightHalfASecondApartWithTouchesRefusedMeanwhile) {
    ASSERT_NE(popup, nullptr);
    popup->OpenPopup(BattleFinishType::Clear, 3, Reply(0, 0, {}));
    EXPECT_EQ(TextOf(popup, "Text_Stage"), "Stage 5");
    EXPECT_TRUE(popup->IsLocked());
    const double start = engine::Time::SinceStart();
    std::vector<double> litAt;
    ASSERT_TRUE(RunUntil([&] {
        // Takes the stars in order and as many as are lit in this frame; the size check comes
        // first so that StarLit is never asked for a fourth star.
        while (static_cast<int>(litAt.size()) < 3 && StarLit(static_cast<int>(litAt.size())))
            litAt.push_back(engine::Time::SinceStart() - start);
        return litAt.size() == 3;
    }));
    EXPECT_NEAR(litAt[0], 0.5, 0.05);
    EXPECT_NEAR(litAt[1], 1.0, 0.05);
    EXPECT_NEAR(litAt[2], 1.5, 0.05);
    // The routine gets one more frame after the third star to release the lock.
    Frames(1);
    EXPECT_FALSE(popup->IsLocked());

    // Neither 0 nor 4 is a count of stars to light, so no routine locks the popup. The opening
    // must also gray out the three stars left lit by the one before.
    for (int stars : {0, 4}) {
        SCOPED_TRACE(stars);
        popup->OpenPopup(BattleFinishType::Clear, stars, Reply(0, 0, {}));
        EXPECT_FALSE(popup->IsLocked());
        Frames(60);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(StarLit(i));
    }
}

TEST_F(StageResultTest, TheRewardCellsShowTheAnswerAndTheDoubleShowsTheServersTwice) {
    // The cells come in a fixed order: gold, hearts, then cards by ascending id.
    Clear(Reply(250, 1, {{1000001, 3}, {1000002, 5}}));
    EXPECT_EQ(Cells(*popup), (std::vector<std::string>{"Gold 250", "Heart 1", "Card 1000001x3", "Card 1000002x5"}));
    EXPECT_EQ(model->Currency.Gold, 250) << "the answer is applied";

    // The server answers with the stored result's amounts.
    backend->answers["GetRewardDouble"] = {{"GetGold", 250}, {"Gold", 500}, {"GetHeart", 1}, {"Heart", 12},
                                           {"GetCards", {{"1000001", 3}, {"1000002", 5}}}};
    Double();
    EXPECT_EQ(backend->Calls("GetRewardDouble"), 1);
    // The request carries the gold won in the battle, not the balance.
    EXPECT_EQ(backend->calls.back().Body["getGold"], 250);
    // The cells show twice what the answer holds: gold 250 x 2, hearts 1 x 2, cards 3 x 2 and 5 x
    // 2. The balance below is the answer's Gold, already doubled by the server.
    EXPECT_EQ(Cells(*popup), (std::vector<std::string>{"Gold 500", "Heart 2", "Card 1000001x6", "Card 1000002x10"}));
    EXPECT_EQ(model->Currency.Gold, 500);
    EXPECT_FALSE(Shown(popup, "Obj_GetAdsReward"));

    // A second callback of the same video doubles nothing.
    VideoWatched();
    Frames(5);
    EXPECT_EQ(backend->Calls("GetRewardDouble"), 1);
}

TEST_F(StageResultTest, AVideoThisWindowDidNotAskForDoublesNothing) {
    Clear(Reply(250, 0, {}));
    // The event arrives without a tap on the double button, so the popup must ignore it and keep
    // its offer open.
    VideoWatched();
    Frames(5);
    EXPECT_EQ(backend->Calls("GetRewardDouble"), 0);
    EXPECT_TRUE(Shown(popup, "Obj_GetAdsReward"));
}

TEST_F(StageResultTest, ARefusedDoubleStopsAndHidesTheButton) {
    Clear(Reply(250, 0, {}));
    backend->refusals["GetRewardDouble"] = 5;
    Double();
    // Gives a repeated request time to appear in the call count.
    Frames(30);
    EXPECT_EQ(backend->Calls("GetRewardDouble"), 1) << "a refusal is not sent again";
    EXPECT_FALSE(Shown(popup, "Obj_GetAdsReward"));
    EXPECT_EQ(Cells(*popup), (std::vector<std::string>{"Gold 250"}));
}

TEST_F(StageResultTest, ADefeatShowsATipAndNoDoubleButton) {
    // A defeat has no reply, so the popup must open with a null one.
    popup->OpenPopup(BattleFinishType::Fail, 0, nullptr);
    EXPECT_TRUE(Shown(popup, "Obj_Fail"));
    EXPECT_FALSE(Shown(popup, "Obj_Clear"));
    EXPECT_FALSE(TextOf(popup, "Text_Tip").empty());
    EXPECT_FALSE(Shown(popup, "Obj_GetAdsReward"));
    ASSERT_TRUE(Tap("PopupStageResult/Button_DeckSetting"));
    // The choice is stored on the battle info at the tap, before the main scene is loaded.
    EXPECT_EQ(stage->FailMoveType, FailMoveType::Deck);
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
    EXPECT_EQ(loadedScenes.front(), GameInstanceManager::MAIN_SCENE);
}

TEST_F(StageResultTest, TheChestBlocksLeavingUntilOpenedAndAFailedOpeningComesBack) {
    Clear(Reply(100, 0, {}, {{103, 1}}));
    // The number in a chest cell is its openings left, not the chest's id.
    EXPECT_EQ(Cells(*popup), (std::vector<std::string>{"Gold 100", "Chest 1"}));
    EXPECT_EQ(popup->CanOpenChest(), 1);
    // All three ways out are refused while an opening is left.
    for (const char* exit : {"PopupStageResult/Button_Retry", "PopupStageResult/Button_Next", "PopupStageResult/Button_Lobby"}) {
        ASSERT_TRUE(Tap(exit));
        EXPECT_EQ(ToastText(), "Tap the chest to open it first.") << exit;
    }
    // The first opening fails: the opening comes back, and so does the block.
    backend->refusals["OpenStageChest"] = 1;
    // The argument is the index of the cell: 0 is the gold, 1 the chest.
    popup->OnClickChest(1);
    ASSERT_TRUE(RunUntil([&] { return backend->Calls("OpenStageChest") == 1 && popup->CanOpenChest() == 1; }));
    EXPECT_EQ(Cells(*popup)[1], "Chest 1");
    // The reveal is shown only for an opening the server granted.
    EXPECT_TRUE(reveal->chests.empty());
    backend->answers["OpenStageChest"] = {{"Chest", {{"Id", 103}, {"GetGold", 40}}}};
    popup->OnClickChest(0);  // not the chest cell
    EXPECT_EQ(popup->CanOpenChest(), 1);
    popup->OnClickChest(1);
    // The opening is used up at the click, before the answer arrives; this is what keeps a second
    // click from sending another request.
    EXPECT_EQ(Cells(*popup)[1], "Chest 0");
    ASSERT_TRUE(RunUntil([&] { return !reveal->chests.empty(); }));
    EXPECT_EQ(reveal->chests, std::vector<int>{103});
    EXPECT_EQ(backend->calls.back().Body["stageId"], 1005);
    popup->OnClickChest(1);
    Frames(3);
    // The two calls are the refused opening and the granted one; the click with no opening left
    // added none.
    EXPECT_EQ(backend->Calls("OpenStageChest"), 2) << "one opening, one call";
    ASSERT_TRUE(Tap("PopupStageResult/Button_Lobby"));
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
}

TEST_F(StageResultTest, AFailedOpeningRebuildsItsCellWithItsOwnChest) {
    Clear(Reply(100, 0, {}, {{103, 1}, {105, 1}}));
    ASSERT_EQ(Cells(*popup), (std::vector<std::string>{"Gold 100", "Chest 1", "Chest 1"}));
    // Chests follow the gold by ascending id, so 103 is in cell 1 and 105 in cell 2. Clicking the
    // second one matters: a rebuild that took the reply's first chest would go unnoticed with cell
    // 1.
    ASSERT_EQ(popup->mRewardSlot[2]->ChestId(), 105);
    backend->refusals["OpenStageChest"] = 1;
    popup->OnClickChest(2);
    ASSERT_TRUE(RunUntil([&] { return backend->Calls("OpenStageChest") == 1 && popup->CanOpenChest() == 1; }));
    EXPECT_EQ(popup->mRewardSlot[2]->ChestId(), 105) << "not the reply's first chest";
    EXPECT_EQ(popup->mRewardSlot[1]->ChestId(), 103);
}

TEST_F(StageResultTest, ManyCardKindsStillLeaveTheLastCellToTheChestAndADoubleAddsAnOpening) {
    std::map<int, int> cards;
    // With gold, hearts and a chest these eight kinds ask for eleven cells, more than the popup
    // has. Cards give way, as a chest without a cell could not be clicked.
    for (int id = 1000001; id <= 1000008; ++id) cards[id] = 1;
    Clear(Reply(100, 1, cards, {{103, 1}}));
    auto cells = Cells(*popup);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(BattleResultPopup::REWARD_CELL_COUNT));
    EXPECT_EQ(cells.back(), "Chest 1");
    EXPECT_EQ(model->Currency.Gold, 100) << "the cards not shown are applied all the same";

    backend->answers["GetRewardDouble"] = {{"GetGold", 100}, {"Gold", 200}};
    Double();
    // The double adds one opening to the one not yet used: 1 + 1 = 2.
    EXPECT_EQ(popup->CanOpenChest(), 2);
    // The cells are rebuilt from the second answer alone, so the hearts and cards it doesn't name
    // are gone.
    EXPECT_EQ(Cells(*popup), (std::vector<std::string>{"Gold 200", "Chest 2"}));
}

TEST_F(StageResultTest, LeavingWaitsForTheRewardsAndTheLevelUpNotice) {
    auto reply = Reply(100, 0, {});
    reply->IsLevelUp = true;
    reply->Level = 4;
    popup->OpenPopup(BattleFinishType::Clear, 1, reply);
    // The reward routine opens the notice and waits for it to close. The level held before is the
    // fixture's 3, the new one the reply's 4.
    ASSERT_TRUE(RunUntil([&] { return registry->PopupLevelUp()->IsCanvasActive(); }));
    EXPECT_EQ(TextOf(registry->PopupLevelUp(), "Text_BeforeLevel"), "Lv.3");
    EXPECT_EQ(TextOf(registry->PopupLevelUp(), "Text_AfterLevel"), "Lv.4");
    popup->OnClickLobby();
    Frames(3);
    EXPECT_TRUE(loadedScenes.empty()) << "the reward routine is still running";
    // Closing the notice lets the reward routine finish; Settled could not succeed while it is
    // open.
    registry->PopupLevelUp()->Close();
    ASSERT_TRUE(Settled(popup));
    popup->OnClickLobby();
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
}

TEST_F(StageResultTest, EveryRowOfTheLeavingTable) {
    struct Row {
        const char* name;
        bool lobbyArrow, nextArrow, chest;
        const char *retry, *next, *lobby;  // the toast, or "" when the button acts
    };
    const char* toLobby = "Head back to the lobby.";
    const char* toNext = "Move on to the next stage.";
    const char* chest = "Tap the chest to open it first.";
    // A pointer is checked before the chest: it turns away the buttons it doesn't point at with
    // its own toast, and the chest then blocks the one it does. With the lobby pointer and a
    // chest, Retry and Next say to go to the lobby, while Lobby asks for the chest.
    const Row rows[] = {
        {"lobby pointer", true, false, false, toLobby, toLobby, ""},
        {"next-stage pointer", false, true, false, toNext, "", toNext},
        {"chest pending", false, false, true, chest, chest, chest},
        {"lobby pointer and chest", true, false, true, toLobby, toLobby, chest},
        {"next pointer and chest", false, true, true, toNext, chest, toNext},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const char* toasts[] = {row.retry, row.next, row.lobby};
        // The popup is opened anew for each button, since a button that acts starts leaving the
        // screen.
        for (int button = 0; button < 3; ++button) {
            SCOPED_TRACE(button);
            const char* toast = toasts[button];
            Clear(Reply(10, 0, {}, row.chest ? std::map<int, int>{{103, 1}} : std::map<int, int>{}));
            // The arrows are set after the opening, straight on their objects, so a row needs no
            // tutorial step to match it.
            popup->mObj_TutorialLobbyArrow->SetActive(row.lobbyArrow);
            popup->mObj_TutorialNextStageArrow->SetActive(row.nextArrow);
            // The call log runs on through all rows, so a start is recognized by a higher count.
            const int starts = backend->Calls("StartStageBattle");
            loadedScenes.clear();
            Frames(200);  // the toast before has gone
            if (button == 0) popup->OnClickRetry();
            if (button == 1) popup->OnClickNext();
            if (button == 2) popup->OnClickLobby();
            if (*toast) {
                EXPECT_EQ(ToastText(), toast);
            } else {
                EXPECT_EQ(ToastText(), "");
                Frames(5);
                // Lobby shows itself by a loaded scene, Next by a request to start the battle.
                EXPECT_TRUE(!loadedScenes.empty() || backend->Calls("StartStageBattle") > starts);
            }
        }
    }
}

TEST_F(StageResultTest, RetryAndNextStartTheirStageAndTheLastStageHasNoNext) {
    Clear(Reply(10, 0, {}));
    popup->OnClickNext();
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
    EXPECT_EQ(backend->calls.back().Body["stageId"], 1006);
    EXPECT_EQ(loadedScenes.back(), GameInstanceManager::BATTLE_SCENE);
    EXPECT_EQ(game->NextBattleInfo->Id, 1006);

    // Next has moved the game on to 1006, so the stage played is set again before Retry.
    Play(1005);
    Clear(Reply(10, 0, {}));
    popup->OnClickRetry();
    ASSERT_TRUE(RunUntil([&] { return backend->Calls("StartStageBattle") == 2; }));
    EXPECT_EQ(backend->calls.back().Body["stageId"], 1005);

    // No stage follows 1150: Next answers with a toast and the count of starts stays at 2.
    Play(1150);
    popup->OpenPopup(BattleFinishType::Clear, 3, Reply(10, 0, {}));
    ASSERT_TRUE(Settled(popup));
    popup->OnClickNext();
    EXPECT_EQ(ToastText(), "This is the last stage.");
    Frames(3);
    EXPECT_EQ(backend->Calls("StartStageBattle"), 2);
}

// The sample tables give every stage of a difficulty one heart cost, so the played and the next
// rows' costs are set apart here (and put back: the tables are loaded once for the whole run).
TEST_F(StageResultTest, NextAsksForTheHeartsOfTheNextStageNotOfTheOnePlayed) {
    auto* played = const_cast<StageProto*>(DataManager::AllStages().Find(1005));
    auto* next = const_cast<StageProto*>(DataManager::AllStages().Find(1006));
    ASSERT_TRUE(played && next);
    // The destructor puts the cost back at the end of the scope, also when the test is left early.
    struct Restore {
        StageProto* row;
        int cost;
        ~Restore() { row->HeartConsumeCount = cost; }
    } restorePlayed{played, played->HeartConsumeCount}, restoreNext{next, next->HeartConsumeCount};
    int recharges = 0;
    // Counts the requests for the recharge popup instead of opening it.
    PlayerModelServices::OpenHeartRechargePopup = [&](bool) { ++recharges; };

    struct Case {
        const char* name;
        int playedCost, nextCost;
        bool starts;
    } cases[] = {
        {"enough for the played stage only", 3, 5, false},
        {"enough for the next stage only", 5, 3, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The costs are set before Play, which copies the row of the stage played.
        played->HeartConsumeCount = row.playedCost;
        next->HeartConsumeCount = row.nextCost;
        Play(1005);
        Clear(Reply(10, 0, {}));
        // Set after Clear, because applying the reply sets the hearts to 10. Four lies between the
        // two costs: enough for 3, too few for 5, so reading the wrong row reverses the result.
        model->Currency.Heart = 4;
        const int starts = backend->Calls("StartStageBattle"), rechargesBefore = recharges;
        popup->OnClickNext();
        // In the refused case the whole 60 frames pass without a start.
        EXPECT_EQ(RunUntil([&] { return backend->Calls("StartStageBattle") > starts; }, 60), row.starts);
        EXPECT_EQ(recharges - rechargesBefore, row.starts ? 0 : 1);
        if (row.starts) {
            EXPECT_EQ(backend->calls.back().Body["stageId"], 1006);
        } else {
            EXPECT_TRUE(loadedScenes.empty());
        }
    }
}

TEST_F(StageResultTest, TheFirstTutorialBattlesCompleteTheDeckWonOrLost) {
    struct Case {
        TutorialStep step;
        BattleFinishType type;
        std::vector<int> deck;
    };
    // After CreateID, slots 1 and 2 are filled, whether won or lost; after FinishedStage1, slots 3
    // and 4 are. The card already in slot 0 stays.
    const Case cases[] = {
        {TutorialStep::CreateID, BattleFinishType::Clear, {1000001, 1000001, 3000001, 0, 0}},
        {TutorialStep::CreateID, BattleFinishType::Fail, {1000001, 1000001, 3000001, 0, 0}},
        {TutorialStep::FinishedStage1, BattleFinishType::Clear, {1000001, 0, 0, 1002, 1003}},
    };
    for (const Case& c : cases) {
        model->TutorialStep = c.step;
        model->Decks[0] = {1000001, 0, 0, 0, 0};
        const int sent = backend->Calls("UpdateDeck");
        popup->OpenPopup(c.type, c.type == BattleFinishType::Clear ? 3 : 0, c.type == BattleFinishType::Clear ? Reply(10, 0, {}) : nullptr);
        // The deck changes during the opening, before the server has answered.
        EXPECT_EQ(model->Decks[0], c.deck);
        EXPECT_TRUE(Shown(popup, "Obj_TutorialNextStageArrow"));
        EXPECT_FALSE(Shown(popup, "Obj_GetAdsReward"));
        // The deck request is counted from this case's start; the tutorial request only has to
        // have been sent at some point in the test.
        ASSERT_TRUE(RunUntil([&] { return backend->Calls("UpdateDeck") == sent + 1 && backend->Calls("UpdateTutorial") > 0; }));
        Frames(3);
        EXPECT_EQ(model->Decks[0], c.deck) << "accepted";
    }
}

TEST_F(StageResultTest, ARefusedTutorialDeckIsPutBackAndAShortDeckIsPadded) {
    model->TutorialStep = TutorialStep::CreateID;
    model->Decks[0] = {1000001, 0};
    backend->refusals["UpdateDeck"] = 1;
    popup->OpenPopup(BattleFinishType::Fail, 0, nullptr);
    // The two-slot deck is first padded with zeros to five, then filled like a full one.
    EXPECT_EQ(model->Decks[0], (std::vector<int>{1000001, 1000001, 3000001, 0, 0}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "padded to 5"));
    // The refusal brings back the deck as it was before the padding, with its two slots.
    ASSERT_TRUE(RunUntil([&] { return backend->Calls("UpdateDeck") == 1 && model->Decks[0].size() == 2; }));
    EXPECT_EQ(model->Decks[0], (std::vector<int>{1000001, 0}));

    // The third tutorial battle leaves only for the lobby, once the chest is open.
    model->TutorialStep = TutorialStep::FinishedStage2;
    backend->answers["OpenStageChest"] = {{"Chest", {{"Id", 103}}}};
    Clear(Reply(10, 0, {}, {{103, 1}}));
    // While the chest is closed neither arrow is shown, so the chest is the only thing to tap.
    EXPECT_FALSE(Shown(popup, "Obj_TutorialNextStageArrow"));
    EXPECT_FALSE(Shown(popup, "Obj_TutorialLobbyArrow"));
    popup->OnClickChest(1);
    ASSERT_TRUE(RunUntil([&] { return !reveal->chests.empty(); }));
    EXPECT_TRUE(Shown(popup, "Obj_TutorialLobbyArrow"));
    // With the lobby arrow shown, Next is turned away even though the chest is open.
    popup->OnClickNext();
    EXPECT_EQ(ToastText(), "Head back to the lobby.");
}

}  // namespace
