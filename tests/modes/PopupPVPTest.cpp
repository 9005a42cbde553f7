/*
 * Runs the versus lobby against the in-process backend, from opening the popup to handing a battle
 * over to the battle scene. A search reads the leaderboard around the player, asks for a
 * candidate's deck, drops candidates it can't use, starts the battle once and leaves the battle
 * info in the game manager before the scene changes. The fixture logs in first and then raises the
 * level and tickets on the server, so tests only open the popup and press the battle button.
 * Counted and overridden transport calls show how far a search got.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/ModeBattleInfos.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "framework/GameInstanceManager.h"
#include "framework/StringConstants.h"
#include "modes/PopupPVP.h"
#include "modes/PvpTemplates.h"
#include "modes/SeasonBoardTemplates.h"
#include "tests/modes/ModeBackendFixture.h"
#include "tests/support/TextFit.h"

using namespace engine;

namespace {

// The versus lobby made from its template, on the in-process backend with its bots, for a
// player at the versus level with tickets; the battle scene is registered.
class PopupPVPTest : public ModeBackendTest {
protected:
    PopupPVPTest() {
        RegisterSeasonBoardTemplates();
        RegisterPvpTemplates();
        auto object = GameObject::Create("GameInstanceManager");
        gameObject = object;
        game = object->AddComponent<GameInstanceManager>();
        game->SetEnabled(false);   // no start-up of its own
        // An empty loader is enough: the tests check only that the battle scene becomes active,
        // not what is in it.
        SceneManager::Current().Register(GameInstanceManager::BATTLE_SCENE, [] {});
        LogIn("device-pvp", "Versus");
        SetStatistic("PlayerLevel", DataManager::GameSettings().PVPOpenLevel);
        // Tickets are held twice, on the server and in the client's model. Both start at 3,
        // because the lobby shows and checks the model's count while the server counts the actual
        // start.
        SetCurrency("PV", 3);
        model->Currency.PVPTicket = 3;
        popup = Spawn<PopupPVP>(PvpTemplates::POPUP_PVP);
    }
    // The time scale is global, so it is put back to 1 even when a test stops in the middle of a
    // search.
    ~PopupPVPTest() override { Time::SetTimeScale(1); }

    // Waits up to a limit of 2000 for the search to end, whether or not it found an opponent, so
    // callers still check the outcome.
    bool Searched() { return Until([&] { return !popup->IsSearching(); }, 2000); }

    GameObjectPtr gameObject;
    GameInstanceManager* game = nullptr;
    PopupPVP* popup = nullptr;
};

TEST_F(PopupPVPTest, OpeningShowsThePlayerTheTicketsAndTheDeckWithEmptySlotsWhereNothingFits) {
    model->Decks[0] = {11, 0, 999};   // a card, an empty place, a card not owned; shorter than the preview
    model->HasCard[11] = CardData{};
    auto result = popup->OpenPopup();
    EXPECT_EQ(TextOf(popup, "Text_Nickname"), "Versus");
    EXPECT_EQ(TextOf(popup, "Text_RankPoint"), "-") << "0 points";
    EXPECT_EQ(TextOf(popup, "Text_RemainCount"), "3/" + std::to_string(DataManager::GameSettings().PVPTicketRecharge));
    std::vector<bool> filled;
    for (int i = 0; i < PvpTemplates::DECK_SLOTS; ++i) {
        auto* slot = Control<CardSlot>(popup, ("Decks_" + std::to_string(i)).c_str());
        ASSERT_NE(slot, nullptr);
        filled.push_back(slot->Data() != nullptr);
    }
    // Card 11 fills the first slot. The 0 and the card 999 that is not owned leave the next two
    // empty, and the last two lie past the end of the three-entry deck.
    EXPECT_EQ(filled, (std::vector<bool>{true, false, false, false, false}));
    ASSERT_TRUE(Until([&] { return popup->Board()->IsLoaded(); }));
    EXPECT_TRUE(popup->Board()->RemainTime());
    popup->Close();
    EXPECT_TRUE(result->IsDone);
}

TEST_F(PopupPVPTest, TheBattleButtonRefusesWithoutTicketsWithTheWordingForBoth) {
    popup->OpenPopup();
    // Only the model drops to zero while the server still has 3, so the refusal has to come from
    // the client, before any leaderboard request goes out.
    model->Currency.PVPTicket = 0;
    popup->OnClickBattleStart();
    EXPECT_EQ(ToastText(), StringTable::GetString(StringConstants::ERR_DAILYDUNGEON_COUNT_ZERO));
    EXPECT_FALSE(popup->IsSearching());
    EXPECT_EQ(transport->Calls("GetLeaderBoardAroundPlayer"), 0);
}

TEST_F(PopupPVPTest, TheSearchFindsABotStartsOnceAndHandsTheBattleOver) {
    popup->OpenPopup();
    ASSERT_TRUE(Until([&] { return popup->Board()->IsLoaded(); }));
    popup->OnClickBattleStart();
    EXPECT_TRUE(popup->IsSearching());
    popup->OnClickBattleStart();   // a second press while the first search runs
    ASSERT_TRUE(Searched());
    EXPECT_EQ(transport->Calls("StartPVPBattle"), 1);
    // The number of leaderboard reads depends on how the search goes, so only a minimum is
    // checked, while the battle start must happen exactly once.
    EXPECT_GE(transport->Calls("GetLeaderBoardAroundPlayer"), 1);
    EXPECT_EQ(transport->Calls("GetEnemyUserData"), 1);
    auto* battle = dynamic_cast<PVPBattleInfo*>(game->NextBattleInfo.get());
    ASSERT_NE(battle, nullptr);
    EXPECT_FALSE(battle->EnemyUserData.Nickname.empty());
    EXPECT_FALSE(battle->EnemyDeck.empty());
    // The server had 3 tickets and one start takes one; a start for each of the two presses would
    // have left 1.
    EXPECT_EQ(model->Currency.PVPTicket, 2) << "the server's count after one start";
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(Until([] { return SceneManager::Current().ActiveSceneName() == GameInstanceManager::BATTLE_SCENE; }));
}

TEST_F(PopupPVPTest, ARefusedOpponentAndADecklessOneAreDroppedAndTheSearchGoesOn) {
    popup->OpenPopup();
    int asked = 0;
    // The first candidate is refused, the second has an empty versus deck, the third is real.
    transport->overrides["GetEnemyUserData"] = [&asked](const nlohmann::json&) -> nlohmann::json {
        ++asked;
        if (asked == 1) return InterceptTransport::Refusal(StringConstants::ERR_CHECK_CONDITION);
        // The deck is JSON text inside the JSON answer, keyed by deck number. PVPDeck 0 selects
        // the key "0", whose list is empty, so this opponent has no cards to fight with.
        if (asked == 2) return {{"UserData", {{"Deck", "{\"0\": []}"}}}, {"Statistics", {{"PVPDeck", 0}}}};
        return InterceptTransport::PassOn();
    };
    popup->OnClickBattleStart();
    // The refusal's error popup waits for the player.
    ASSERT_TRUE(Until([&] { return globalPopup->IsCanvasActive(); }));
    globalPopup->OnYesButton();
    // The search carries on only after the error popup is confirmed, so this wait has to come
    // after OnYesButton.
    ASSERT_TRUE(Searched());
    EXPECT_GE(asked, 2);
    // Dropped candidates never lead to a start, so no ticket is spent on them.
    EXPECT_EQ(transport->Calls("StartPVPBattle"), 1);
    EXPECT_NE(dynamic_cast<PVPBattleInfo*>(game->NextBattleInfo.get()), nullptr);
}

}  // namespace

TEST_F(PopupPVPTest, TheVersusLobbysButtonTextsFitTheirButtonsWithoutBreakingAWord) {
    popup->OpenPopup();
    ASSERT_TRUE(Until([&] { return popup->Board()->IsLoaded(); }));
    // Comparing with an empty list instead of checking a flag makes a failure print the entries
    // that overflow.
    EXPECT_EQ(TextFit::Overflowing(popup->gameObject()), std::vector<std::string>{});
}
