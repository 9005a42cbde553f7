// The hand in a real stage battle: every step of a card tap, the summon through a board square,
// the build mode's stale card, automatic placement, and the overlays each choice shows.
#include "tests/battle_screens/BattleScreenFixture.h"

#include "framework/StringConstants.h"
#include "battle_screens/BattleTutorial.h"
#include "framework/EventManager.h"
#include "units/AnimalController.h"

namespace {

// Turns a world position into a board cell, so that tiles and animals can be compared with the
// cells in the board's lists.
engine::Vector3Int Cell(engine::Vector3 p) { return ExtensionComponents::ChangeVector3Int(p); }

class HandTest : public BattleScreenTest {
protected:
    void Play(std::shared_ptr<BattleInfoBase> info = nullptr) {
        h->Start(info ? info : h->Stage());
        ASSERT_TRUE(h->UntilPlaying());
        board = TileMapManager::Instance.Get();
        ASSERT_TRUE(board);
    }
    std::string Text(int id) { return StringTable::GetString(id); }
    // The cells whose squares show, with their looks.
    std::vector<std::pair<engine::Vector3Int, TileType>> Shown() {
        // References whose tile is gone and tiles that are switched off are passed over, so an
        // empty result means that no square shows.
        std::vector<std::pair<engine::Vector3Int, TileType>> out;
        for (const auto& ref : h->Panel()->SelectTileList())
            if (auto* tile = ref.Get(); tile && tile->gameObject().ActiveSelf())
                out.emplace_back(Cell(tile->transform().Position()), tile->Type());
        return out;
    }
    // A free path cell (not the shaman's) and a free side cell.
    engine::Vector3Int FreeWay() const {
        // Takes the first path cell other than the summoner's and does not look at animals.
        // Repeated calls therefore name the same cell, even after something was summoned there,
        // and a board without such a cell gives the default one.
        for (auto cell : board->List_Way())
            if (cell != board->SummonerPos()) return cell;
        return {};
    }
    TileMapManager* board = nullptr;
};

TEST_F(HandTest, ACardTapIsRefusedBeforePlayWithoutElixirAndWithoutSummonsLeft) {
    h->Start(h->Stage());
    // The panel is ready before the battle plays, and the first tap has to fall into that gap.
    // Waiting with UntilPlaying here would skip the case.
    h->RunUntil([&] { return h->Panel() && h->Panel()->IsReady(); });
    h->TapWhereDrawn("CardSlot_0");
    EXPECT_EQ(h->Bottom()->LastSelectedIndex(), -1) << "the battle does not play yet";
    ASSERT_TRUE(h->UntilPlaying());

    h->Bottom()->UseToSoulCount(h->Bottom()->CurrentElixir() - 2);  // 2 left; the Tanker costs 3
    h->TapCard(0);
    EXPECT_EQ(h->Bottom()->LastSelectedIndex(), -1);
    EXPECT_EQ(h->ToastText(), Text(StringConstants::NOT_ENOUGH_ELIXIR));
    h->TapCard(4);  // the skill at 2 is affordable
    EXPECT_EQ(h->Bottom()->LastSelectedIndex(), 4);

    h->flow->game->NextBattleInfo->SummonCount = 0;
    // A negative amount adds elixir. With plenty in hand, the refusal below can come only from the
    // summon count.
    h->Bottom()->UseToSoulCount(-8);  // plenty
    h->TapCard(1);
    EXPECT_EQ(h->ToastText(), Text(StringConstants::NOT_ENOUGH_SUMMON_COUNT));
    EXPECT_EQ(h->Bottom()->LastSelectedIndex(), 4) << "a refused tap leaves the choice as it was";
}

TEST_F(HandTest, ACardOfTheHandThatIsNotHeldLeavesItsSlotEmptyAndIsLogged) {
    // The capture has to exist before the hand is dealt, or the warning would be gone before the
    // test looks for it.
    engine::LogCapture log;
    h->Start(h->Stage());
    h->flow->model->HasCard.erase(2000001);  // gone before the hand is dealt
    ASSERT_TRUE(h->UntilPlaying());
    // Exactly one slot may be empty: the missing card is not replaced by another, and the other
    // four are still dealt.
    int empty = 0;
    for (int i = 0; i < 5; ++i) {
        CardSlot* slot = h->Bottom()->Slot(i);
        if (!slot->Data()) ++empty;
        else EXPECT_NE(slot->Data()->ID, 2000001) << i;
    }
    EXPECT_EQ(empty, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "card 2000001 of the hand is not held"));
}

TEST_F(HandTest, ChoosingACardSlowsTheGameAndShowsItsCellsAndTappingItAgainDropsIt) {
    Play();
    h->TapCard(0);  // Tanker: the path cells
    EXPECT_EQ(h->Bottom()->LastSelectedIndex(), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), DataManager::GameSettings().SlowSpeed);
    // The chosen card is drawn larger, at 1.3 times its size.
    EXPECT_FLOAT_EQ(h->Bottom()->Slot(0)->transform().localScale.x, 1.3f);
    auto shown = Shown();
    // Without this check an empty list would pass the loop below untested.
    ASSERT_FALSE(shown.empty());
    for (auto [cell, look] : shown) {
        EXPECT_TRUE(std::count(board->List_Way().begin(), board->List_Way().end(), cell)) << "a Tanker stands on the path";
        // The summoner's own cell is shown with the rest but in red, as no animal can stand there.
        EXPECT_EQ(look, cell == board->SummonerPos() ? TileType::Red : TileType::Green);
    }
    // Choosing another card needs no drop in between; the squares of the path give way to those of
    // the side.
    h->TapCard(1);  // Attacker: the side cells
    for (auto [cell, look] : Shown())
        EXPECT_TRUE(std::count(board->List_SideCreateArea().begin(), board->List_SideCreateArea().end(), cell));
    // The second tap on the same card drops it, which also clears the squares and sets the clock
    // back to 1.
    h->TapCard(1);
    EXPECT_EQ(h->Bottom()->LastSelectedIndex(), -1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_TRUE(h->Panel()->LastCard()) << "a dropped animal card stays the last card";
}

TEST_F(HandTest, ASummonThroughASquarePaysBuildsAndCoolsTheAnimalCards) {
    Play();
    // Both counts are read before the choice, since the summon pays 3 elixir and one summon as
    // soon as the square is tapped.
    int elixir = h->Bottom()->CurrentElixir();
    int summons = h->flow->game->NextBattleInfo->SummonCount;
    engine::Vector3Int cell = FreeWay();
    h->TapCard(0);
    h->TapCell(cell);
    EXPECT_EQ(h->Bottom()->CurrentElixir(), elixir - 3);
    EXPECT_EQ(h->flow->game->NextBattleInfo->SummonCount, summons - 1);
    EXPECT_EQ(h->Bottom()->LastSelectedIndex(), -1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
    // Slots 0 to 2 hold the animal cards, so one summon from slot 0 sets all three cooling.
    for (int i : {0, 1, 2}) EXPECT_TRUE(h->Bottom()->Slot(i)->IsCoolingDown()) << i;
    EXPECT_FALSE(h->Bottom()->Slot(3)->IsCoolingDown()) << "skill cards keep their own cool-down";
    // The price is paid at the tap, but the animal stands on the board only some frames later,
    // hence the wait.
    ASSERT_TRUE(h->RunUntil([&] { return h->AnimalCount() == 1; }, 120));
    EXPECT_EQ(Cell(AnimalManager::Instance->AliveSummonAt(0)->Position()), cell);

    // The next choice shows the animal's cell taken.
    h->Frames(130);
    h->TapCard(0);
    // Starts as false so that a cell missing from the squares fails just as a green one does.
    bool sawRed = false;
    for (auto [at, look] : Shown())
        if (at == cell) sawRed = look == TileType::Red;
    EXPECT_TRUE(sawRed);
}

TEST_F(HandTest, TheTutorialsSummonCostsTheFullPriceWithoutCoolDownAndItsSkillPaysTheFifthSlot) {
    Play();
    // The tutorial event names its cell through the position of an object. The event data holds a
    // reference only, so the anchor lives through the whole test and is moved for each event.
    auto anchor = engine::GameObject::Create("TutorialAnchor");
    auto raise = [&](GAME_EVENT event, std::shared_ptr<const CardData> card, engine::Vector3Int cell) {
        anchor->transform().SetPosition({static_cast<float>(cell.x), static_cast<float>(cell.y), 0});
        EventManager::performNewCommonEventArg(
            event, std::make_shared<BattleTutorial::TutorialData>(std::move(card), engine::Ref<engine::GameObject>(anchor.get())));
        h->Frames(1);
    };
    std::shared_ptr<const CardData> tanker = h->Bottom()->Slot(0)->Data();
    ASSERT_TRUE(tanker && tanker->AnimalProto());
    int elixir = h->Bottom()->CurrentElixir();
    engine::Vector3Int cell = FreeWay();
    raise(GAME_EVENT::TUTORIAL_CREATE_ANIMAL, tanker, cell);
    EXPECT_EQ(h->Bottom()->CurrentElixir(), elixir - tanker->NeedElixir());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(h->Bottom()->Slot(i)->IsCoolingDown()) << i;
    ASSERT_TRUE(h->RunUntil([&] { return h->AnimalCount() == 1; }, 120));
    EXPECT_EQ(Cell(AnimalManager::Instance->AliveSummonAt(0)->Position()), cell);

    // A skill card sent as a summon (or an animal as a skill) does nothing.
    raise(GAME_EVENT::TUTORIAL_CREATE_ANIMAL, h->Bottom()->Slot(4)->Data(), FreeWay());
    // The cards are swapped between the two events: this one has an AnimalProto where a skill is
    // expected.
    raise(GAME_EVENT::TUTORIAL_USE_SKILL, tanker, cell);
    // A summon takes some frames to appear, so a wrong one would show only after a wait.
    h->Frames(60);
    EXPECT_EQ(h->AnimalCount(), 1);

    // Elixir is added first and read afterwards, so that the price of the skill is measured from
    // the new amount.
    h->Bottom()->UseToSoulCount(-10);
    elixir = h->Bottom()->CurrentElixir();
    h->Panel()->InitForTutorial();
    std::shared_ptr<const CardData> skill = h->Bottom()->Slot(4)->Data();
    ASSERT_TRUE(skill && !skill->AnimalProto());
    raise(GAME_EVENT::TUTORIAL_USE_SKILL, skill, cell);
    // The skill's slot starts to cool only once the skill has been used, so the price is checked
    // after that.
    ASSERT_TRUE(h->RunUntil([&] { return h->Bottom()->Slot(4)->IsCoolingDown(); }, 60));
    EXPECT_EQ(h->Bottom()->CurrentElixir(), elixir - skill->NeedElixir());
    EXPECT_EQ(h->Bottom()->LastSelectedIndex(), -1);
}

TEST_F(HandTest, AStaleCardOnABuildSquareSummonsNothingAndCostsNothing) {
    Play();
    h->TapCard(0);
    h->TapCard(0);  // dropped: the panel keeps it as its last card
    int elixir = h->Bottom()->CurrentElixir();
    h->TapControl("Button_CreateTiles");
    ASSERT_TRUE(BattleManager::Instance->IsCreateTiles);
    // Puts a held and valid card on the square itself. If the tap still summons nothing, it is the
    // build mode that stops it and not a lack of card data.
    if (auto* tile = h->TileAt(FreeWay())) tile->SetupCardData(std::make_shared<CardData>(h->flow->model->HasCard[1000001]));
    h->TapCell(FreeWay());
    h->Frames(60);
    EXPECT_EQ(h->AnimalCount(), 0);
    EXPECT_EQ(h->Bottom()->CurrentElixir(), elixir);
}

TEST_F(HandTest, AutomaticPlacementSummonsAtOnceOrSaysThereIsNoRoom) {
    // The setting is saved before the battle starts, so the tap on the card is enough and no
    // square is tapped.
    h->flow->game->GameSave.SummonAutoLocation = true;
    Play();
    int elixir = h->Bottom()->CurrentElixir();
    h->TapCard(1);  // an Attacker goes to a free side cell
    EXPECT_EQ(h->Bottom()->CurrentElixir(), elixir - 3);
    ASSERT_TRUE(h->RunUntil([&] { return h->AnimalCount() == 1; }, 120));

    // No side cell left: a toast, nothing paid, nothing at the board's origin.
    board->List_SideCreateArea();
    // The list is emptied in place, because the automatic choice reads the board's own list. The
    // copy in kept is put back at the end.
    auto* side = const_cast<CellList*>(&board->List_SideCreateArea());
    CellList kept = *side;
    side->clear();
    // Lets the cool-down of the first summon run out, so that the toast below comes from the lack
    // of room. The elixir is read after the wait, as it may have changed meanwhile.
    h->Frames(150);
    elixir = h->Bottom()->CurrentElixir();
    h->TapCard(2);
    EXPECT_EQ(h->ToastText(), Text(StringConstants::NO_AREA_BUILD));
    EXPECT_EQ(h->Bottom()->CurrentElixir(), elixir);
    EXPECT_EQ(h->Bottom()->LastSelectedIndex(), -1);
    h->Frames(60);
    EXPECT_EQ(h->AnimalCount(), 1);
    *side = kept;
}

TEST_F(HandTest, TheFirstTutorialBattleKeepsTheDragLessonsCellTaken) {
    h->flow->model->TutorialStep = TutorialStep::CreateID;
    Play();
    h->TapCard(1);  // an Attacker: (0, -1) is a side cell
    bool seen = false;
    for (auto [cell, look] : Shown())
        if (cell == engine::Vector3Int{0, -1, 0}) {
            seen = true;
            EXPECT_EQ(look, TileType::Red);
        }
    // The cell must be shown and red; leaving it out of the squares would not do.
    EXPECT_TRUE(seen);
    EXPECT_EQ(h->Bottom()->CurrentElixir(), 10) << "the first battle starts full";
}

TEST_F(HandTest, AnAnimalsDeathTurnsItsCellGreenWhileItsCardIsChosen) {
    Play();
    engine::Vector3Int cell = FreeWay();
    h->TapCard(0);
    h->TapCell(cell);
    ASSERT_TRUE(h->RunUntil([&] { return h->AnimalCount() == 1; }, 120));
    h->Frames(130);
    h->TapCard(0);
    auto look = [&] {
        for (auto [at, l] : Shown())
            if (at == cell) return l;
        // Wave stands for a cell that is not shown. It equals neither of the looks expected below,
        // so a hidden square fails both checks.
        return TileType::Wave;
    };
    EXPECT_EQ(look(), TileType::Red);
    // No frame runs between the death and the next look, so the square has to change within this
    // call.
    AnimalManager::Instance->AliveSummonAt(0)->OnDead();
    EXPECT_EQ(look(), TileType::Green);
}

}  // namespace
