// The units' overlays in a real battle: the pool, the HP bar by class and mode, recall with its
// refund, the upgrade ladder, the floating numbers.
#include "tests/battle_screens/BattleScreenFixture.h"

#include "framework/GameEvent.h"
#include "framework/StringConstants.h"
#include "battle_screens/BattleScreenUnits.h"
#include "units/AnimalController.h"

namespace {

class HudTest : public BattleScreenTest {
protected:
    void Play() {
        h->Start(h->Stage());
        ASSERT_TRUE(h->UntilPlaying());
        board = TileMapManager::Instance.Get();
    }
    // Summons the hand's card of that slot on a free cell of its kind; the animal once placed.
    AnimalController* Summon(int slot) {
        // Slot 0 holds the Tanker, which stands on the path; the other animal cards of the hand go
        // to the side cells.
        auto& cells = slot == 0 ? board->List_Way() : board->List_SideCreateArea();
        engine::Vector3Int cell{};
        for (auto c : cells)
            if (c != board->SummonerPos() && !BattleScreenUnits::IsAnimalOn(c)) {
                cell = c;
                break;
            }
        int before = h->AnimalCount();
        h->Frames(130);  // the summon cool-down of the last one
        h->TapCard(slot);
        h->TapCell(cell);
        if (!h->RunUntil([&] { return h->AnimalCount() == before + 1; }, 120)) return nullptr;
        // The newcomer is last among the living, so the count from before is its index: with one
        // animal alive it is at 1. A summon that does not appear in time gives null, which the
        // tests check first.
        return AnimalManager::Instance->AliveSummonAt(static_cast<std::size_t>(before));
    }
    // Gives null for a missing animal and for an overlay of another type.
    BattleHud* Hud(AnimalController* animal) { return dynamic_cast<BattleHud*>(animal ? animal->Hud() : nullptr); }
    TileMapManager* board = nullptr;
};

TEST_F(HudTest, OnlyTankersShowTheirHpBarOnAStageBoard) {
    Play();
    AnimalController* tanker = Summon(0);
    AnimalController* attacker = Summon(1);
    ASSERT_TRUE(tanker && attacker);
    h->Frames(2);
    EXPECT_TRUE(Hud(tanker)->mObj_HpBar->ActiveSelf());
    EXPECT_FALSE(Hud(attacker)->mObj_HpBar->ActiveSelf());
    // The attacker has an overlay in use as well; only its bar is hidden.
    EXPECT_EQ(BattleHudCanvas::Instance->RunningCount(), 2u);
}

TEST_F(HudTest, RecallRefundsHalfThePriceAndTheOverlayReturnsToThePoolASecondLater) {
    Play();
    AnimalController* animal = Summon(1);  // an Attacker of cost 3: 1 back
    ASSERT_TRUE(animal);
    BattleHud* hud = Hud(animal);
    int elixir = h->Bottom()->CurrentElixir();
    // Read while the animal's overlay is in use, so its return shows as exactly one more.
    std::size_t pooled = BattleHudCanvas::Instance->PooledCount();
    hud->OnOffHUDButtons(true);
    EXPECT_TRUE(hud->IsOnRecallButton());
    // Half of 3 is 1.5, and the fraction is dropped: 1 elixir comes back.
    hud->OnClickRecall();
    EXPECT_EQ(h->Bottom()->CurrentElixir(), elixir + 1);
    EXPECT_EQ(h->AnimalCount(), 0);
    EXPECT_FALSE(hud->gameObject().ActiveSelf());
    EXPECT_EQ(BattleHudCanvas::Instance->PooledCount(), pooled);
    // The overlay is hidden at once but joins the pool about 60 frames later; 62 leaves a small
    // margin.
    h->Frames(62);
    EXPECT_EQ(BattleHudCanvas::Instance->PooledCount(), pooled + 1);
}

TEST_F(HudTest, AnAnimalIsUpgradedForOneTwoThreeUpToTheAccountsCap) {
    // The level is set before the battle starts, and it caps the upgrades at 3.
    h->flow->model->Level = 7;  // BattleUpgrade 3
    Play();
    AnimalController* animal = Summon(1);
    ASSERT_TRUE(animal);
    BattleHud* hud = Hud(animal);
    // The three upgrades cost 1 + 2 + 3 = 6, so the added 10 leaves the cap as the reason for the
    // fourth refusal.
    h->Bottom()->UseToSoulCount(-10);
    std::vector<int> paid;
    for (int i = 0; i < 4; ++i) {
        int before = h->Bottom()->CurrentElixir();
        hud->OnOffHUDButtons(true);
        hud->OnClickUpgrade();
        // The price is the drop in elixir around each click, so a refused click records 0.
        paid.push_back(before - h->Bottom()->CurrentElixir());
    }
    EXPECT_EQ(paid, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(h->ToastText(), StringTable::GetString(StringConstants::BATTLE_UPGRADE_LOCK_FOR_LEVEL));
    EXPECT_EQ(animal->UpgradeLevel, 3);
    // Another of the class starts again at 1.
    AnimalController* second = Summon(1);
    ASSERT_TRUE(second);
    // The price belongs to the animal and not to its class: the first one is at level 3, yet this
    // one pays 1.
    EXPECT_EQ(Hud(second)->CurrentUpgradeElixir(), 1);
}

TEST_F(HudTest, FloatingNumbersShowDamageAndHealButNotZero) {
    Play();
    auto* canvas = BattleHudCanvas::Instance.Get();
    BattleTextDrawer* drawer = canvas->mDamageDrawer.Get();
    std::size_t running = drawer->RunningCount();
    canvas->ShowText({0, 0, 0}, 0);
    EXPECT_EQ(drawer->RunningCount(), running);
    // A negative amount is a heal. It is drawn without its sign, and the colour tells it from
    // damage.
    canvas->ShowText({0, 0, 0}, -35);
    ASSERT_EQ(drawer->RunningCount(), running + 1);
    // The newest text is the last of the running ones.
    BattleText* text = drawer->Running().back().TextObject.Get();
    EXPECT_EQ(text->Text->text, "35");
    EXPECT_EQ(text->Text->color.g, canvas->mColor_Heal.g);
}

}  // namespace
