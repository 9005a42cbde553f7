// Whole battles on the sample maps with the real units: the battle scene as the game builds it, the
// waves of stage 1001 with animals placed and dragged by a script at fixed frames, and a versus
// battle on the sample arena with the opponent's AI playing its deck; the fakes of the battle-flow
// tests stand in for the screens and the backend. One seed, the same battle: the trace of the two
// runs is the same line for line.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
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
#include "units/EnemyShamanController.h"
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

ScenarioRun Collect(const FlowHarness& h) {
    ScenarioRun run;
    for (const auto& line : h.log->lines)
        if (line.find("] battle ") != std::string::npos || line.find("call ") != std::string::npos ||
            line.find("popup ") != std::string::npos)
            run.lines.push_back(line);
    return run;
}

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
            if (frame == 400) engine::Input::Post({engine::InputKind::DragBegin, from, {}, 0, {}});
            if (frame == 401) engine::Input::Post({engine::InputKind::DragMove, to, to - from, 0, {}});
            if (frame == 402) engine::Input::Post({engine::InputKind::DragEnd, to, {}, 0, {}});
        }
    };
    h->RunUntil(
        [&] {
            script(engine::Time::FrameCount());
            return h->Ended() && !h->popups->opened.empty();
        },
        60 * 240);
    engine::Trace::SetEnabled(false);
    return Collect(*h);
}

// A versus battle against a sample opponent whose deck holds every class and a skill card; the
// player puts two Attackers beside the path, then plays no more; at 100 s a blow of the script fells
// the opponent's shaman, and the battle ends with the victory sent and its result shown.
ScenarioRun PlayVersus(uint64_t seed, int frames) {
    auto h = std::make_unique<FlowHarness>();
    WireBattleUnits();
    RegisterBattleFigures(ShippedFigures());
    engine::UiInput::Install();
    h->backend->answers["EndPVPBattle"] = {{"GetPoint", 30}, {"GetGold", 100}};
    for (int id : {2000001, 2000002}) h->Hold(id, 3);
    h->model->Decks[0] = {2000001, 2000002, 0, 0, 0};
    h->model->PvPDeckIndex = 0;
    EnemyUserData enemy;
    enemy.ID = "opponent";
    enemy.Nickname = "Rival";
    enemy.Level = 10;
    enemy.PvPPoint = 1200;
    enemy.PvPDeckIndex = 0;
    for (int id : {1000001, 2000001, 2000002, 3000001, 1001}) {
        CardData card;
        card.ID = id;
        card.Level = 3;
        enemy.HasCard[id] = card;
        enemy.Decks[0].push_back(id);
    }
    engine::Trace::SetEnabled(true);
    h->Start(std::make_shared<PVPBattleInfo>(enemy, enemy.Decks[0]), seed);
    auto script = [&](uint64_t frame) {
        auto* animals = AnimalManager::Instance.Get();
        auto* map = TileMapManager::Instance.Get();
        if (frame == 6000)
            if (auto* opponent = EnemyShamanController::Instance.Get()) opponent->HitDamage(opponent->MaxHp());
        if (!animals || !map || !h->Playing() || frame != 300) return;
        const auto& side = map->List_SideCreateArea();
        if (side.size() < 2) return;
        animals->CreateOrGetAnimal(h->model->HasCard[2000001], World(side[0]), false);
        animals->CreateOrGetAnimal(h->model->HasCard[2000002], World(side[1]), false);
    };
    h->RunUntil(
        [&] {
            script(engine::Time::FrameCount());
            return h->Ended() && h->Popup("PVPResult");
        },
        frames);
    engine::Trace::SetEnabled(false);
    return Collect(*h);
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

TEST(BattleScenario, AVersusBattleWithTheOpponentsAIPlaysTheSameTwiceFromOneSeed) {
    engine::Log::SetEchoLevel(getenv("UNIT_LOG") ? 0 : 99);
    const int frames = 60 * 110;
    ScenarioRun first = PlayVersus(7, frames);
    ScenarioRun second = PlayVersus(7, frames);
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_GT(first.Count("battle opponent summon "), 2);
    EXPECT_GT(first.Count("battle opponent spawn "), 3);
    EXPECT_GT(first.Count("battle spawn "), 3);
    EXPECT_EQ(first.Count("battle summon "), 2);
    EXPECT_GT(first.Count("battle opponent skill "), 0);
    EXPECT_GT(first.Count("battle opponent upgrade "), 0);
    EXPECT_EQ(first.Count("battle defeat opponent"), 1);
    EXPECT_EQ(first.Count("call EndPVPBattle {\"type\":0"), 1);
    EXPECT_EQ(first.Count("battle end PVP Win"), 1);
    EXPECT_EQ(first.Count("popup PVPResult 0"), 1);
    EXPECT_NE(first.lines, PlayVersus(8, frames).lines);
    if (getenv("UNIT_LOG"))
        for (const auto& line : first.lines) std::cout << line << "\n";
}

}  // namespace
