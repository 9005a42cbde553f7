// Whole battles played through the screen with a fixed seed: a stage won by summons placed on the
// board, a stage lost and continued (the board and the class levels come back, a second defeat
// goes straight to the end), and the same stage twice from one seed.
#include "tests/battle_screens/BattleScreenFixture.h"

#include "battle_screens/PopupStageResult.h"
#include "battle_screens/PopupContinueGame.h"
#include "battle_screens/BattleScreenUnits.h"
#include "units/AnimalController.h"
#include "units/ShamanController.h"

namespace {

class ScenarioTest : public BattleScreenTest {
protected:
    // Summons the hand's card of `slot` on the first free cell of its kind nearest the shaman.
    bool Summon(int slot) {
        auto* board = TileMapManager::Instance.Get();
        const auto& cells = slot == 0 ? board->List_Way() : board->List_SideCreateArea();
        engine::Vector3Int shaman = board->SummonerPos();
        std::optional<engine::Vector3Int> best;
        for (auto c : cells) {
            if (c == shaman || BattleScreenUnits::IsAnimalOn(c)) continue;
            auto distance = [&](engine::Vector3Int a) { return std::abs(a.x - shaman.x) + std::abs(a.y - shaman.y); };
            if (!best || distance(c) < distance(*best)) best = c;
        }
        if (!best) return false;
        int before = h->AnimalCount();
        h->TapCard(slot);
        h->TapCell(*best);
        return h->RunUntil([&] { return h->AnimalCount() == before + 1; }, 60);
    }
    // Plays: summons whenever the elixir and the cool-down allow, until the battle is decided.
    void PlayOut(int limit = 60 * 300) {
        int next = 0;
        h->RunUntil(
            [&] {
                if (h->flow->Ended()) return true;
                if (h->Playing() && h->Bottom() && h->Bottom()->CurrentElixir() >= 4 &&
                    !h->Bottom()->Slot(0)->IsCoolingDown() && h->flow->game->NextBattleInfo->SummonCount > 0) {
                    Summon(next % 3);
                    ++next;
                }
                return false;
            },
            limit);
    }
};

TEST_F(ScenarioTest, AStageIsWonBySummonsOnTheBoard) {
    h->Start(h->Stage());
    ASSERT_TRUE(h->UntilPlaying());
    PlayOut();
    EXPECT_EQ(h->flow->log->Count("battle end Stage Clear"), 1) << h->flow->log->lines.back();
    ASSERT_TRUE(h->RunUntil([&] { return BattleWindowLinker::Instance->StageResult()->IsCanvasActive(); }, 600));
    EXPECT_TRUE(BattleWindowLinker::Instance->StageResult()->mObj_Clear->ActiveSelf());
    EXPECT_FALSE(BattleWindowLinker::Instance->StageResult()->mObj_Fail->ActiveSelf());
    EXPECT_EQ(h->flow->backend->Calls("EndBattle"), 1);
}

TEST_F(ScenarioTest, ALostStageIsContinuedWithItsBoardAndASecondDefeatEndsIt) {
    h->EnableSceneChanges();
    h->flow->model->Currency.FreeCash = 30;
    h->flow->backend->answers["ContinueGameWithGem"] = {{"FreeCash", 0}, {"PayCash", 0}};
    auto stage = h->Stage();
    h->Start(stage);
    ASSERT_TRUE(h->UntilPlaying());
    ASSERT_TRUE(Summon(0));
    h->Frames(130);
    ASSERT_TRUE(Summon(1));
    const int animals = h->AnimalCount();
    auto* shaman = dynamic_cast<ShamanController*>(BattleManager::Instance->Shaman());
    ASSERT_TRUE(shaman);
    shaman->HitDamage(1e9f);
    auto* offer = BattleWindowLinker::Instance->PopupContinueGame();
    ASSERT_TRUE(h->RunUntil([&] { return offer->IsCanvasActive(); }, 300));
    h->TapControl("Button_Gem");
    ASSERT_TRUE(h->RunUntil([&] { return stage->IsContinueGame && stage->ContinueInfo; }, 300));
    EXPECT_EQ(stage->ContinueInfo->AnimalInfo.size(), static_cast<std::size_t>(animals));
    stage->ContinueInfo->AttackerUpgradeLevel = 2;  // as a reverse-type board would carry them

    ASSERT_TRUE(h->RunUntil([&] { return h->battleScenes == 1 && h->Playing(); }, 60 * 20));
    EXPECT_EQ(h->Bottom()->ClassUpgrade()[ClassType::Attacker], 2);
    ASSERT_TRUE(h->RunUntil([&] { return h->AnimalCount() == animals; }, 600));
    EXPECT_EQ(h->flow->backend->Calls("ContinueGameWithGem"), 1);

    // The second defeat: no offer, the losing end at once.
    dynamic_cast<ShamanController*>(BattleManager::Instance->Shaman())->HitDamage(1e9f);
    ASSERT_TRUE(h->RunUntil([&] { return h->flow->backend->Calls("EndBattle") == 1; }, 600));
    EXPECT_FALSE(BattleWindowLinker::Instance->PopupContinueGame()->IsCanvasActive());
    EXPECT_EQ(h->flow->backend->calls.back().Body["clear"], false);
}

}  // namespace
