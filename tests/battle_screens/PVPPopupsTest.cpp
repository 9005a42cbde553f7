// The versus popups driven through their templates: the two sides' rows, the self-closing start
// information at every battle speed, the round banner and the result that leads to the lobby.
#include <memory>
#include <vector>

#include "battle/ModeBattleInfos.h"
#include "battle/StatusHelper.h"
#include "battle_screens/PopupPVPResult.h"
#include "battle_screens/PopupPVPRound.h"
#include "battle_screens/PopupPVPStartInfo.h"
#include "cards/slot/CardSlot.h"
#include "engine/Time.h"
#include "tests/battle_screens/BattlePopupFixture.h"

namespace {

// Gives the two sides different names, points and cards, so a popup that swapped them would fail
// on each field.
class PVPPopupsTest : public BattlePopupTest {
protected:
    PVPPopupsTest() {
        EnemyUserData enemy;
        enemy.ID = "BOT-1";
        enemy.Nickname = "Bot";
        enemy.PvPPoint = 1200;
        for (int id : {1000001, 1000002, 1000004}) enemy.HasCard[id] = CardData(id, 0);
        // 1000009 is not among the opponent's cards.
        versus = std::make_shared<PVPBattleInfo>(enemy, std::vector<int>{1000001, 1000002, 0, 1000004, 1000009});
        game->SetBattleInfo(versus);
        model->Nickname = "Me";
        model->PvPPoint = 1000;
        // The player's deck is stored under index 2, so a popup that read the first deck would
        // show the wrong row.
        model->PvPDeckIndex = 2;
        for (int id : {1000003, 1000005}) model->HasCard[id] = CardData(id, 0);
        model->Decks[2] = {1000003, 0, 1000005, 0, 0};
    }
    // The card ids the side's five slots show (0 for a hidden slot).
    std::vector<int> Row(const PVPUserInfo& side) {
        std::vector<int> ids;
        for (const auto& slot : side.CardSlots) {
            const CardSlot* s = slot.Get();
            // A missing slot, a hidden one and one without data all read as 0, so the row keeps
            // five entries and the positions can be compared.
            ids.push_back(s && s->gameObject().ActiveSelf() && s->Data() ? s->Data()->ID : 0);
        }
        return ids;
    }
    // A text that is not bound gives a visible marker in place of a crash on a null reference.
    static std::string Said(const engine::Ref<engine::Text>& text) { return text ? text->text : "<none>"; }
    std::shared_ptr<PVPBattleInfo> versus;
};

TEST_F(PVPPopupsTest, TheStartInformationShowsBothSidesAndTheirDecks) {
    auto* popup = registry->PopupPVPStartInfo();
    ASSERT_NE(popup, nullptr);
    popup->OpenPopup();
    EXPECT_EQ(Said(popup->mEnemy.Text_Nickname), "Bot");
    EXPECT_EQ(Said(popup->mEnemy.Text_Point), "1200");
    EXPECT_EQ(Said(popup->mUser.Text_Nickname), "Me");
    EXPECT_EQ(Said(popup->mUser.Text_Point), "1000");
    // The player's heart value depends on stats, so the expectation is computed by StatusHelper
    // and not fixed as a number.
    EXPECT_EQ(Said(popup->mUser.Text_Heart), std::to_string(StatusHelper::GetShamanHpStats()));
    EXPECT_FALSE(Said(popup->mEnemy.Text_Heart).empty());
    // A 0 keeps its place empty; a card the opponent does not hold is an empty slot too.
    EXPECT_EQ(Row(popup->mEnemy), (std::vector<int>{1000001, 1000002, 0, 1000004, 0}));
    // The empty places of the deck stay where they are; the cards do not move up to fill them.
    EXPECT_EQ(Row(popup->mUser), (std::vector<int>{1000003, 0, 1000005, 0, 0}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "1000009"));
}

TEST_F(PVPPopupsTest, TheStartInformationClosesItselfAfterAboutThreeSecondsAtEverySpeed) {
    auto* popup = registry->PopupPVPStartInfo();
    for (float scale : {1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        auto result = popup->OpenPopup();
        // Measured on the unscaled clock, because at x3 a plain game-time wait of three seconds
        // would be over after one real second.
        const double start = engine::Time::UnscaledTime();
        // The limit of 1000 frames is far above what three seconds need, so reaching it means the
        // popup never closed.
        ASSERT_TRUE(RunUntil([&] { return result->IsDone; }, 1000));
        const double seconds = engine::Time::UnscaledTime() - start;
        EXPECT_NEAR(seconds, 3.0, 0.1);
        EXPECT_FALSE(popup->IsCanvasActive());
    }
    // With game time stopped, a wait counted in game time would never end, so this case must
    // finish without one.
    engine::Time::SetTimeScale(0);
    auto result = popup->OpenPopup();
    Frames(2);
    EXPECT_TRUE(result->IsDone) << "at time scale 0 on the next frame";
}

TEST_F(PVPPopupsTest, TheRoundBannerPlaysOnceAndClosesItself) {
    auto* popup = registry->PopupPVPRound();
    ASSERT_NE(popup, nullptr);
    auto result = popup->OpenPopup(2);
    EXPECT_EQ(TextOf(popup, "Text_Round"), "Round 2");
    // Checks that the banner is still playing, so that closing at once would not pass as playing
    // once.
    Frames(5);
    EXPECT_FALSE(result->IsDone);
    ASSERT_TRUE(RunUntil([&] { return result->IsDone; }, 200));
    EXPECT_FALSE(popup->IsCanvasActive());
    Back();  // the back key never closes it
    // The first press came when the banner was already closed. It is opened again so that the key
    // is also tried while the banner shows.
    result = popup->OpenPopup(3);
    Back();
    EXPECT_TRUE(popup->IsCanvasActive());
}

TEST_F(PVPPopupsTest, TheResultShowsItsBannerAndTheGainsAndLeadsToTheLobby) {
    auto* popup = registry->PopupPVPResult();
    ASSERT_NE(popup, nullptr);
    struct Case {
        PVPResultType type;
        int point, gold;
    };
    // One popup is opened three times without closing, so each result must also switch off the
    // banner of the one before. The loss of 20 keeps its minus sign in the text.
    for (const Case& c : {Case{PVPResultType::Win, 25, 300}, Case{PVPResultType::Lose, -20, 0},
                          Case{PVPResultType::Draw, 0, 100}}) {
        auto reply = std::make_shared<ResponseEndPVPBattle>();
        reply->GetPoint = c.point;
        reply->GetGold = c.gold;
        popup->OpenPopup(reply, c.type);
        // Goes through all result types and expects exactly the matching banner to be active.
        for (PVPResultType type : PopupPVPResult::PVPResultTypeList::sEnumArray)
            EXPECT_EQ(popup->mType[type]->ActiveSelf(), type == c.type);
        EXPECT_EQ(TextOf(popup, "Text_GetPoint"), std::to_string(c.point));
        EXPECT_EQ(TextOf(popup, "Text_GetGold"), std::to_string(c.gold));
    }
    EXPECT_EQ(Said(popup->mEnemy.Text_Nickname), "Bot");
    EXPECT_EQ(Row(popup->mUser), (std::vector<int>{1000003, 0, 1000005, 0, 0}));
    // A null reply must still open the popup, so the player can reach the lobby without any gains
    // to show.
    auto result = popup->OpenPopup(nullptr, PVPResultType::Lose);
    Back();
    EXPECT_FALSE(result->IsDone) << "the back key does nothing";
    ASSERT_TRUE(Tap("PopupPVPResult/Button_Close"));
    EXPECT_TRUE(result->IsDone);
    // The result is done as soon as the button is tapped, but the scene load follows later and has
    // to be waited for.
    ASSERT_TRUE(RunUntil([&] { return !loadedScenes.empty(); }));
    EXPECT_EQ(loadedScenes.front(), GameInstanceManager::MAIN_SCENE);
}

}  // namespace
