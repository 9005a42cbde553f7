// A small board for the board tests, read through the map loader:
//
//   y= 2   . . W . .      W path, s side, * both (a side tile over a path cell)
//   y= 1   s . W * .      waves: 1 at (0, 2), 2 at (0, 1), 3 at (0, 0); the shaman at (0, -1)
//   y= 0   . s W . .      side (1, 2) also holds a fixed monster
//   y=-1   s . W . s
//         x=-2      2
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "FakeUnits.h"
#include "battle/AnimalMoveInfo.h"
#include "battle/BattleHooks.h"
#include "battle/BattleMapLoader.h"
#include "battle/ModeBattleInfos.h"
#include "battle/TileMapInfo.h"
#include "battle/TileMapManager.h"
#include "framework/GameEvent.h"

// In each layer the first row is the top one, y=2, and the first column is x=-2. The second Way
// row "..##." therefore sets (0, 1) and (1, 1), and the "o" at (1, 1) in the side layer lies over
// that path cell. Rows keep 5 characters and layers 4 rows to fill the bounds.
inline const char* kFixtureMap = R"(map Fixture
theme Cemetery
bounds -2 -1 2 2

layer Way
tile # Way
..#..
..##.
..#..
..#..
end

layer CanSideCreateArea
tile o Side
...o.
o..o.
.o...
o...o
end

layer Point
tile 1 Wave_1
tile 2 Wave_2
tile 3 Wave_3
tile L SummonLeft
..1..
..2..
..3..
..L..
end

layer EnemyPosition
tile e Enemy
...e.
.....
.....
.....
end
)";

// Hears what the board tells the screen.
class BoardListener : public engine::Component {
public:
    int setups = 0;
    // Copied while the event is being handled, so a test can tell whether the board knew its
    // bounds by then.
    int minXAtSetup = 0, maxYAtSetup = 0;
    std::vector<std::shared_ptr<Event_CommonEventArg>> creates, ranges;
    void Awake() override {
        EventManager::Register<&BoardListener::OnSetupTiles>(this, GAME_EVENT::SETUP_TILES);
        EventManager::Register<&BoardListener::OnCreate>(this, GAME_EVENT::CREATE_COMPLETE_ANIMAL);
        EventManager::Register<&BoardListener::OnRange>(this, GAME_EVENT::SHOW_RANGE_SKILL_TILES);
    }
    void OnSetupTiles() {
        ++setups;
        // Without a board the event is still counted and the bounds keep their old values.
        if (auto* board = TileMapManager::Instance.Get()) {
            minXAtSetup = board->MinX();
            maxYAtSetup = board->MaxY();
        }
    }
    void OnCreate(std::shared_ptr<Event_CommonEventArg> e) { creates.push_back(e); }
    void OnRange(std::shared_ptr<Event_CommonEventArg> e) { ranges.push_back(e); }
};

class BoardTest : public BattleTest {
protected:
    // The hooks capture this fixture, and the listener is added here so that it is registered
    // before LoadFixture builds a board.
    BoardTest() {
        BattleHooks::UpdateCreateTile = [this](engine::Vector3 p) { updated.push_back(p); };
        BattleHooks::RecallCreateTile = [this](engine::Vector3 p) { recalled.push_back(p); };
        listener = listenerObject->AddComponent<BoardListener>();
    }
    ~BoardTest() override {
        // The hooks would otherwise keep pointing at a destroyed fixture when the next test runs.
        BattleHooks::Reset();
        BattleRosters::Reset();
    }

    // The record of a Cemetery stage battle, or of its reverse stage.
    void PlayStage() { game->SetBattleInfo(std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001))); }
    // The returned pointer owns nothing; it is good only while the shared record is held
    // elsewhere.
    ReverseBattleInfo* PlayReverse() {
        auto info = std::make_shared<ReverseBattleInfo>(DataManager::AllReverses().begin()->second);
        game->SetBattleInfo(info);
        return info.get();
    }
    // -1 stands for no battle record, to be told apart from a record with no summons.
    int SummonCount() const { return game->NextBattleInfo ? game->NextBattleInfo->SummonCount : -1; }

    // A failed assertion leaves only this helper, not the calling test, which would go on with
    // null members.
    void LoadFixture(const char* text = kFixtureMap) {
        std::string error;
        auto map = ParseBattleMap(text, "Fixture.txt", error);
        ASSERT_TRUE(map) << error;
        root = BattleMapLoader::Build(*map);
        info = root->GetComponent<TileMapInfo>();
        board = TileMapManager::Instance.Get();
        ASSERT_TRUE(info);
        ASSERT_TRUE(board);
    }
    // Null when there is no such child or when it has no tilemap. It needs a loaded root.
    engine::Tilemap* Layer(const char* name) {
        engine::Transform* t = root->transform().Find(name);
        return t ? t->gameObject().GetComponent<engine::Tilemap>() : nullptr;
    }
    // Both events carry the same position and grade; only the event chosen tells a restored tile
    // from a new one.
    void RaiseBuild(engine::Vector3 at, GradeType grade = GradeType::Normal, bool forContinue = false) {
        EventManager::performNewCommonEventArg(
            forContinue ? GAME_EVENT::BATTLE_CREATE_TILES_FOR_CONTINUE : GAME_EVENT::BATTLE_CREATE_TILES,
            std::make_shared<TileMapInfo::CreateTileInfo>(at, grade));
    }
    // A recall carries the bare position, with no grade.
    void RaiseRecall(engine::Vector3 at) { EventManager::performNewCommonEventArg(GAME_EVENT::BATTLE_RECALL_TILES, at); }

    engine::GameObjectPtr listenerObject = engine::GameObject::Create("Listener");
    BoardListener* listener = nullptr;
    engine::GameObjectPtr root;
    // Points into the object tree under root, so it is of no use once that tree is gone.
    TileMapInfo* info = nullptr;
    TileMapManager* board = nullptr;
    std::vector<engine::Vector3> updated, recalled;
};
