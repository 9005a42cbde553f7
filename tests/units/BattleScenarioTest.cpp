// Whole stage battles on a sample map with the real units: the battle scene as the game builds it,
// the waves of stage 1001, animals placed and dragged by a script at fixed frames; the fakes of the
// battle-flow tests stand in for the screens and the backend. One seed, the same battle: the trace
// of the two runs is the same line for line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../battle/BattleFlowFixture.h"
#include "ShippedFigures.h"
#include "battle/BattleGeometry.h"
#include "battle/TileMapManager.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/UiInput.h"
#include "units/AnimalController.h"
#include "units/AnimalManager.h"
#include "units/BattleFigures.h"
#include "units/MonsterManager.h"
#include "units/UnitWiring.h"

namespace {

engine::Vector3 World(engine::Vector3Int c) { return {static_cast<float>(c.x), static_cast<float>(c.y), 0}; }

// The battle lines of one run: its start, waves, spawns, summons, moves, deaths, shaman hits and end.
struct ScenarioRun {
    std::vector<std::string> lines;
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(what) != std::string::npos;
        return n;
    }
};

ScenarioRun PlayStage(uint64_t seed) {
    auto h = std::make_unique<FlowHarness>();
    WireBattleUnits();
    RegisterBattleFigures(ShippedFigures());
    engine::UiInput::Install();
    h->backend->answers["EndBattle"] = engine::Json::object();
    for (int id : {1000001, 2000001, 3000001}) h->Hold(id, 1);
    engine::Trace::SetEnabled(true);
    h->Start(std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001)), seed);

    // Placements and drags by frame, once the board is there: a Tanker on the path cell before the
    // shaman, an Attacker and a Helper on the first free side cells, then the Attacker dragged on.
    std::vector<engine::Vector3Int> placed;
    auto script = [&](uint64_t frame) {
        auto* animals = AnimalManager::Instance.Get();
        auto* map = TileMapManager::Instance.Get();
        if (!animals || !map || !h->Playing()) return;
        const auto& way = map->List_Way();
        const auto& side = map->List_SideCreateArea();
        if (frame == 200 && !way.empty()) {
            auto cell = way[way.size() / 2];
            animals->CreateOrGetAnimal(h->model->HasCard[1000001], World(cell), false);
        }
        if (frame == 260 && side.size() > 2) {
            placed = {side[0], side[1]};
            animals->CreateOrGetAnimal(h->model->HasCard[2000001], World(side[0]), false);
            animals->CreateOrGetAnimal(h->model->HasCard[3000001], World(side[1]), false);
        }
        if (frame == 399)
            // The scene's background picture would take the touches meant for the board.
            if (auto* background = engine::GameObject::Find("Image_Background"))
                if (auto* picture = background->GetComponent<engine::Image>()) picture->raycastTarget = false;
        if (frame >= 400 && frame <= 402 && placed.size() == 2 && side.size() > 3) {
            auto* camera = engine::Camera::Main();
            if (!camera) return;
            auto screenOf = [camera](engine::Vector3Int c) {
                engine::Vector3 p = camera->WorldToScreenPoint(World(c));
                return engine::Vector2{p.x, p.y};
            };
            engine::Vector2 from = screenOf(placed[0]), to = screenOf(side[3]);
            if (frame == 400) engine::Input::Post({engine::InputKind::DragBegin, from, {}, 0, {}, {}});
            if (frame == 401) engine::Input::Post({engine::InputKind::DragMove, to, to - from, 0, {}, {}});
            if (frame == 402) engine::Input::Post({engine::InputKind::DragEnd, to, {}, 0, {}, {}});
        }
    };
    h->RunUntil(
        [&] {
            script(engine::Time::FrameCount());
            return h->Ended() && !h->popups->opened.empty();
        },
        60 * 240);
    engine::Trace::SetEnabled(false);
    ScenarioRun run;
    for (const auto& line : h->log->lines)
        if (line.find("] battle ") != std::string::npos || line.find("call ") != std::string::npos) run.lines.push_back(line);
    return run;
}

TEST(BattleScenario, AStageBattleWithPlacementsAndADragPlaysTheSameTwiceFromOneSeed) {
    engine::Log::SetEchoLevel(getenv("UNIT_LOG") ? 0 : 99);
    ScenarioRun first = PlayStage(7);
    ScenarioRun second = PlayStage(7);
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_GT(first.Count("battle spawn "), 3);
    EXPECT_EQ(first.Count("battle summon "), 3);
    EXPECT_EQ(first.Count("battle move "), 1);
    EXPECT_GT(first.Count("battle death "), 0);
    EXPECT_EQ(first.Count("battle end "), 1);
    EXPECT_NE(first.lines, PlayStage(8).lines);
}

}  // namespace
