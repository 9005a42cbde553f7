// Taps on the board's selection squares, scripted as a player's taps, and the range preview's
// border lines.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "battle/RangeTiles.h"
#include "battle/SelectTiles.h"
#include "battle/SkillTargetRequest.h"
#include "engine/Camera.h"
#include "engine/InputScript.h"
#include "engine/UiInput.h"
#include "framework/TemplateKit.h"

using engine::Vector3;

class SelectTilesTest : public BoardTest {
protected:
    // An orthographic size of 5 is half the view's height, so the camera at y = 0 sees from -5 to
    // 5 and every tile tapped in these tests lies within that height.
    SelectTilesTest() {
        camera->tag = "MainCamera";
        camera->transform().localPosition = {0, 0, -10};
        camera->AddComponent<engine::Camera>()->orthographicSize = 5;
    }
    SelectTiles* Tile(Vector3 at) {
        auto o = engine::GameObject::Create("Tile");
        o->transform().localPosition = at;
        return SelectTiles::AddParts(*o);
    }
    // Takes a copy of the first entry, so the table must not be empty. Each call makes a new
    // object; a test comparing cards by pointer has to keep the one it passed in.
    std::shared_ptr<const CardData> AnimalCard() { return std::make_shared<CardData>(DataManager::Animals().begin()->second); }
    std::shared_ptr<const CardData> SkillCard() { return std::make_shared<CardData>(DataManager::Skills().begin()->second); }
    // Runs a script of scripted taps to its end.
    void Tap(const std::string& lines) {
        std::string error;
        auto parsed = engine::InputScript::Parse(lines, error);
        // A failed assertion returns from Tap alone, and the calling test goes on.
        ASSERT_TRUE(parsed) << error;
        // The engine calls the script at the end of every frame from now on: it must stay put.
        scripts.push_back(std::make_unique<engine::InputScript>(std::move(*parsed)));
        engine::InputScript* script = scripts.back().get();
        script->Attach(eng);
        // Ten frames at most, so a script that never finishes cannot hang the test. Keep scripts
        // short enough to fit.
        for (int i = 0; i < 10 && !script->Done(); ++i) eng.Step();
        eng.Step();  // what the last command posted is delivered
    }
    engine::GameObjectPtr camera = engine::GameObject::Create("Main Camera");
    // Held by pointer so that growing the vector moves only the pointers and leaves the attached
    // scripts at their addresses.
    std::vector<std::unique_ptr<engine::InputScript>> scripts;
};

TEST_F(SelectTilesTest, ATapOnAGreenTileSummonsAtItsPositionAndOthersRaiseNothing) {
    auto* green = Tile({1, 2, 0});
    green->SetupSprite(TileType::Green);
    green->SetupCardData(AnimalCard());
    auto* red = Tile({-1, 2, 0});
    red->SetupSprite(TileType::Red);
    // The red tile gets a card as well, which leaves its colour as the only reason for its
    // silence.
    red->SetupCardData(AnimalCard());
    EXPECT_EQ(green->transform().localScale, (Vector3{3.15f, 3.15f, 0}));

    // The first tap is off the green tile's centre by 0.3 and 0.2, yet the event must carry the
    // centre, {1, 2, 0}. The other two taps raise nothing.
    Tap("tapworld 1.3 2.2\ntapworld -1 2\ntapworld 2 2\n");
    ASSERT_EQ(listener->creates.size(), 1u);
    auto* at = std::any_cast<Vector3>(&listener->creates[0]->arg2);
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, (Vector3{1, 2, 0}));
    EXPECT_TRUE(listener->ranges.empty());

    // While the pause popup shows, even a Green tile stays quiet.
    BattleHooks::IsPausePopupShowing = [] { return true; };
    Tap("tapworld 1 2\n");
    EXPECT_EQ(listener->creates.size(), 1u);
    BattleHooks::IsPausePopupShowing = [] { return false; };
    // The same tap works again once the popup is gone, so a refused tap leaves the tile usable.
    Tap("tapworld 1 2\n");
    EXPECT_EQ(listener->creates.size(), 2u);
}

TEST_F(SelectTilesTest, ATapOnAControlOverTheBoardIsTheControlsAlone) {
    auto* green = Tile({1, 2, 0});
    green->SetupSprite(TileType::Green);
    green->SetupCardData(AnimalCard());
    // A button of the screen lying over the tile, the way the hand lies over the board's last rows.
    auto canvas = engine::GameObject::Create("Canvas");
    TemplateKit::ScreenRoot(*canvas, 0);
    // The offset {128, 256} matches the tile's {1, 2} at 128 pixels a unit, which puts the
    // button's middle over the tile.
    auto* button = TemplateKit::PushButton(*canvas, "Button_Card", "", {128, 256}, {100, 100}, {1, 1, 1, 1});
    int presses = 0;
    button->onClick.AddListener([&] { ++presses; });
    engine::UiInput::Install();
    Tap("tapworld 1 2\n");
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(listener->creates.empty());
    // With the canvas hidden the same tap reaches the tile, which shows that the button alone had
    // kept it away.
    canvas->SetActive(false);
    Tap("tapworld 1 2\n");
    EXPECT_EQ(listener->creates.size(), 1u);
}

TEST_F(SelectTilesTest, ASkillCardsTileOpensTheRangePreviewWithARequestForTheTile) {
    auto* tile = Tile({0, -1, 0});
    tile->SetupSprite(TileType::Green);
    auto card = SkillCard();
    tile->SetupCardData(card);
    Tap("tapworld 0 -1\n");
    EXPECT_TRUE(listener->creates.empty());
    ASSERT_EQ(listener->ranges.size(), 1u);
    // The cast succeeds only for exactly this shared pointer type and gives null otherwise; hence
    // the check of both the cast and the pointer inside.
    auto* request = std::any_cast<std::shared_ptr<SkillTargetRequest>>(&listener->ranges[0]->arg2);
    ASSERT_TRUE(request && *request);
    EXPECT_EQ((*request)->CardData, card);
    EXPECT_EQ((*request)->Transform.Get(), &tile->gameObject());
    EXPECT_EQ((*request)->UserType, SkillUserType::User);
    EXPECT_EQ((*request)->position, (Vector3{0, -1, 0}));
}

TEST_F(SelectTilesTest, AWaveMarkerIgnoresTapsAndHidesItselfAfterItsAnimation) {
    auto* wave = Tile({1, 1, 0});
    wave->SetupCardData(AnimalCard());
    // Set after the card, the Wave type still wins: the tile takes no taps despite having a card,
    // and its scale is 1 instead of 3.15.
    wave->SetupSprite(TileType::Wave);
    EXPECT_EQ(wave->transform().localScale, engine::Vector3::One());
    Tap("tapworld 1 1\n");
    EXPECT_TRUE(listener->creates.empty());
    EXPECT_TRUE(wave->gameObject().ActiveSelf());
    // The blink takes 90 frames; 120 leave a margin.
    Frames(120);  // the 1.5 s blink
    EXPECT_FALSE(wave->gameObject().ActiveSelf());
}

TEST(RangeTiles, ASideShowsItsLineExactlyWhenItsNeighbourIsOutOfTheRange) {
    // No fixture supplies an engine here. Declared first, it exists before the objects and is
    // destroyed after them.
    engine::Engine eng;
    auto square = engine::GameObject::Create("Range");
    auto* range = square->AddComponent<RangeTiles>();
    std::vector<engine::GameObjectPtr> lines;
    // This order is also that of the SetupLines arguments and of the results of shown(), so the
    // three must change together.
    for (auto side : {RangeTileDirection::Top, RangeTileDirection::Bottom, RangeTileDirection::Right, RangeTileDirection::Left}) {
        lines.push_back(engine::GameObject::Create("Line", square.get()));
        lines.back()->SetActive(false);  // lines start hidden
        range->mLines[side] = engine::Ref<engine::GameObject>(lines.back().get());
    }
    eng.Step();
    EXPECT_EQ(square->transform().localScale, (Vector3{3.15f, 3.15f, 0}));
    auto shown = [&] {
        std::vector<bool> out;
        for (auto& l : lines) out.push_back(l->ActiveSelf());
        return out;
    };
    range->SetupLines(false, false, false, false);  // a range of one square
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    range->SetupLines(true, true, true, true);  // the middle of a 3 x 3 range
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, false}));
    // Neighbours above and to the right are in the range, as for its lower left corner, so the
    // bottom and left lines show.
    range->SetupLines(true, false, true, false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true}));
}
