// The battle board's per-frame paths: the cell conversion and the reach test that every unit runs
// several times a frame (aim: 10 million reach tests a second or more), and the effect pool's
// take-and-return cycle, which must make no new copy once a name's first copy exists.
// Run by hand: build/bench/battle_bench
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/BattleEffectCatalogue.h"
#include "battle/BattleGeometry.h"
#include "battle/EffectManager.h"
#include "engine/BundleTemplates.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {
// Positions over a board of 7 x 13 cells, fractions included.
std::vector<engine::Vector3> Positions(std::size_t n) {
    std::vector<engine::Vector3> out;
    out.reserve(n);
    uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (std::size_t i = 0; i < n; ++i) out.push_back({next() * 7 - 3.5f, next() * 13 - 6.5f, 0});
    return out;
}

void BM_ReachTest(benchmark::State& state) {
    auto a = Positions(4096), b = Positions(4097);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += ExtensionComponents::IsCanAttackPossible(a[i & 4095], b[(i * 7) & 4095], 2.0f);
        ++i;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["tests_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReachTest);

void BM_CellConversion(benchmark::State& state) {
    auto a = Positions(4096);
    std::size_t i = 0;
    int sum = 0;
    for (auto _ : state) {
        engine::Vector3Int c = ExtensionComponents::ChangeVector3Int(a[i++ & 4095]);
        sum += c.x + c.y;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CellConversion);

// 10,000 take-and-return cycles of one effect name per iteration.
void BM_EffectTakeReturn(benchmark::State& state) {
    engine::Log::SetEchoLevel(99);
    engine::Engine eng;
    engine::BundleTemplates::Reset();
    BattleEffectCatalogue::Install({{BattleEffectCatalogue::Kind::Effect, "FX_Hit", 0.5f, "SE_Hit", 0.2f, "", {}, 0}});
    engine::GameObject::Create("EffectPool");
    auto* effects = engine::GameObject::Create("Battle")->AddComponent<EffectManager>();
    effects->ReturnToPool(effects->CreateOrGetEffect("FX_Hit", engine::Vector3{}));  // the first copy
    const std::size_t made = engine::BundleTemplates::MadeCount();
    const std::size_t copies = engine::GameObject::Find("EffectPool")->Children().size();
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i) effects->ReturnToPool(effects->CreateOrGetEffect("FX_Hit", engine::Vector3{1, 1, 0}));
    state.counters["new_copies"] =
        static_cast<double>(engine::GameObject::Find("EffectPool")->Children().size() - copies);
    state.counters["new_templates"] = static_cast<double>(engine::BundleTemplates::MadeCount() - made);
    state.counters["cycles_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate);
    engine::BundleTemplates::Reset();
}
BENCHMARK(BM_EffectTakeReturn)->Unit(benchmark::kMillisecond);
}  // namespace

// ---- one battle logic frame with the units ---------------------------------------------------
//
// A stage board (Stage_Cemetery) with the real units, missiles and effects, no drawing: monsters
// walk from the spawn cells and are replaced as they die, animals stand on the path and the side
// cells and are summoned again when they fall. After a warm-up the bench times single frames and
// counts the heap allocations they make (global operator new is counted in this program). The
// versus case plays on the sample arena: both paths' monsters, the player's animals, and the
// opponent's shaman with its AI summoning, casting and upgrading on the opponent's half.

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "backend/UserManager.h"
#include "battle/BattleManager.h"
#include "battle/BattleMapFile.h"
#include "battle/BattleMapLoader.h"
#include "battle/ModeBattleInfos.h"
#include "battle/SpineManager.h"
#include "battle/TileMapManager.h"
#include "battle/UnitRosters.h"
#include "data/DataManager.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalController.h"
#include "units/AnimalManager.h"
#include "units/BattleFigures.h"
#include "units/EnemyAnimalManager.h"
#include "units/EnemyMonsterManager.h"
#include "units/EnemyShamanController.h"
#include "units/MonsterController.h"
#include "units/MonsterManager.h"
#include "units/ShamanController.h"

namespace {
std::atomic<std::size_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::string(BRACKMOOR_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The battle scene's pieces for the units, on one sample map.
struct UnitsBattle {
    engine::Engine eng;
    std::vector<engine::GameObjectPtr> keep;
    MonsterManager* monsters = nullptr;
    AnimalManager* animals = nullptr;
    ShamanController* shaman = nullptr;
    UserManager* model = nullptr;
    std::vector<engine::Vector3Int> spawns, way, side, enemySpawns;
    EnemyMonsterManager* enemyMonsters = nullptr;
    EnemyAnimalManager* enemyAnimals = nullptr;
    EnemyShamanController* enemyShaman = nullptr;
    int monsterTarget = 0, animalTarget = 0;
    std::size_t nextSpawn = 0, nextPlace = 0, nextEnemySpawn = 0;

    UnitsBattle(int monstersWanted, int animalsWanted, bool versus = false)
        : monsterTarget(monstersWanted), animalTarget(animalsWanted) {
        engine::Log::SetEchoLevel(99);
        EventManager::ResetForNewProcess();
        static bool loaded = DataManager::StaticLoadProtoData(std::string(BRACKMOOR_SOURCE_DIR) + "/assets/bundles/GameDatas").ok;
        (void)loaded;
        engine::BundleTemplates::Reset();
        std::string error;
        auto figures = FigureCatalogue::Parse(ReadSource("assets/bundles/BattlePrefab/Figures.json"), error);
        RegisterBattleFigures(std::make_shared<const FigureCatalogue>(std::move(*figures)));
        std::vector<std::string> errors;
        BattleEffectCatalogue::Install(
            BattleEffectCatalogue::Parse(ReadSource("assets/bundles/BattleEffect/effects.csv"), "effects.csv", errors));

        auto managers = engine::GameObject::Create("Managers");
        model = managers->AddComponent<UserManager>();
        model->Level = 1;
        model->TutorialStep = static_cast<TutorialStep>(10);
        auto gameObject = engine::GameObject::Create("GameInstanceManager");
        auto* game = gameObject->AddComponent<GameInstanceManager>();
        gameObject->SetActive(false);
        auto services = engine::GameObject::Create("Services");
        services->AddComponent<SpineManager>();
        auto* battle = services->AddComponent<BattleManager>();
        auto* map = services->AddComponent<TileMapManager>();
        engine::GameObject::Create("EffectPool");
        services->AddComponent<EffectManager>();
        const std::string mapName = versus ? "PVPBattleMap" : "Stage_Cemetery";
        if (versus)
            game->SetBattleInfo(std::make_shared<PVPBattleInfo>(SampleOpponent(), SampleOpponent().Decks.at(0)));
        else
            game->SetBattleInfo(std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001)));

        auto data = ParseBattleMap(ReadSource("assets/bundles/TileMap/" + mapName + ".txt"), mapName + ".txt", error);
        auto board = BattleMapLoader::Build(*data);
        way = map->List_Way();
        side = map->List_SideCreateArea();
        for (const CellList* wave : {&map->List_Wave1Pos(), &map->List_Wave2Pos(), &map->List_Wave3Pos()})
            spawns.insert(spawns.end(), wave->begin(), wave->end());
        const engine::Vector3Int shamanCell = map->SummonerPos();

        engine::GameObject::Create(AnimalManager::SUMMON_POOL);
        engine::GameObject::Create(MonsterManager::MONSTER_POOL);
        auto holder = engine::GameObject::Create("UnitManagers");
        monsters = holder->AddComponent<MonsterManager>();
        animals = holder->AddComponent<AnimalManager>();
        auto figure = engine::Instantiate(engine::BundleTemplates::Load(FigureCatalogue::BUNDLE, "Shaman_Basic_S1"));
        figure->transform().localPosition = {static_cast<float>(shamanCell.x), static_cast<float>(shamanCell.y), 0};
        shaman = figure->AddComponent<ShamanController>();
        BattleRosters::SetPlayerShaman(shaman);
        battle->SetPlayBattle(true);
        for (int id : {1000001, 1000002, 2000001, 2000004, 3000001}) {
            CardData card;
            card.ID = id;
            card.Level = 1;
            model->HasCard[id] = card;
        }
        keep = {managers, gameObject, services, board, holder, figure};
        if (versus) {
            // The opponent's side: its managers, its shaman on its cell, its AI playing the deck.
            enemyMonsters = holder->AddComponent<EnemyMonsterManager>();
            enemyAnimals = holder->AddComponent<EnemyAnimalManager>();
            auto enemyFigure = engine::Instantiate(engine::BundleTemplates::Load(FigureCatalogue::BUNDLE, "Shaman_Basic_S1"));
            const engine::Vector3Int enemyCell = map->EnemySummonerPos;
            enemyFigure->transform().localPosition = {static_cast<float>(enemyCell.x), static_cast<float>(enemyCell.y), 0};
            enemyShaman = enemyFigure->AddComponent<EnemyShamanController>();
            enemySpawns = {map->EnemyMonsterWave1Pos, map->EnemyMonsterWave2Pos, map->EnemyMonsterWave3Pos};
            enemyShaman->PlayEnemyAction();
            keep.push_back(enemyFigure);
        }
    }
    // The opponent of the versus case: every class and two skill cards at level 5.
    static EnemyUserData SampleOpponent() {
        EnemyUserData enemy;
        enemy.ID = "opponent";
        enemy.Level = 10;
        enemy.PvPDeckIndex = 0;
        for (int id : {1000001, 2000001, 2000002, 3000001, 1001, 1002}) {
            CardData card;
            card.ID = id;
            card.Level = 5;
            enemy.HasCard[id] = card;
            enemy.Decks[0].push_back(id);
        }
        return enemy;
    }
    ~UnitsBattle() {
        BattleRosters::Reset();
        engine::BundleTemplates::Reset();
        EventManager::ResetForNewProcess();
    }

    // Keeps the board full: a monster more on the next spawn cell, an animal more on the next cell.
    void Refill() {
        // A versus battle's monsters come from the versus rows, on both paths.
        static const int kinds[] = {10101, 10102, 10103, 10104};
        static const int versusKinds[] = {50001, 50002, 50003, 50004};
        const bool versus = enemyMonsters != nullptr;
        auto row = [versus](std::size_t n) {
            return versus ? DataManager::PVP_Monsters().Find(versusKinds[n % 4]) : DataManager::Monsters().Find(kinds[n % 4]);
        };
        if (monsters->MonsterCount() < monsterTarget) {
            engine::Vector3Int c = spawns[nextSpawn % spawns.size()];
            monsters->CreateOrGetMonster(*row(nextSpawn++), 1, {static_cast<float>(c.x), static_cast<float>(c.y), 0}, MonsterType::Monster, 1);
        }
        if (versus && enemyMonsters->MonsterCount() < monsterTarget) {
            engine::Vector3Int c = enemySpawns[nextEnemySpawn % enemySpawns.size()];
            enemyMonsters->CreateOrGetMonster(*row(nextEnemySpawn++), 1, {static_cast<float>(c.x), static_cast<float>(c.y), 0},
                                              MonsterType::Monster, 1);
        }
        if (static_cast<int>(animals->AnimalCount()) + animals->PendingSummons() < animalTarget) {
            std::size_t i = nextPlace++;
            bool tanker = i % 4 == 0;
            int id = tanker ? 1000001 + static_cast<int>(i % 2) : (i % 4 == 1 ? 3000001 : (i % 4 == 2 ? 2000001 : 2000004));
            engine::Vector3Int c = tanker ? way[(way.size() / 2 + i) % way.size()] : side[i % side.size()];
            animals->CreateOrGetAnimal(model->HasCard[id], {static_cast<float>(c.x), static_cast<float>(c.y), 0}, false);
        }
        if (shaman->CurrentHp() < shaman->MaxHp() / 2) shaman->HitDamage(-1e9f);  // the shaman never falls
        if (enemyShaman && enemyShaman->CurrentHp() < enemyShaman->MaxHp() / 2) enemyShaman->HitDamage(-1e9f);
    }
    // One frame; the heap allocations of the bench's own refill (its spawns and summons) and of
    // the battle's step are counted apart.
    void Frame(std::size_t* spawnAllocations = nullptr, std::size_t* stepAllocations = nullptr) {
        const std::size_t start = gAllocations.load();
        Refill();
        const std::size_t refilled = gAllocations.load();
        eng.Step();
        if (spawnAllocations) *spawnAllocations += refilled - start;
        if (stepAllocations) *stepAllocations += gAllocations.load() - refilled;
    }
};

void BattleFrame(benchmark::State& state, int monstersWanted, int animalsWanted, bool versus = false) {
    UnitsBattle battle(monstersWanted, animalsWanted, versus);
    for (int i = 0; i < 60 * 40; ++i) battle.Frame();  // warm-up: pools, paths and buffers at size
    std::size_t frames = 0, spawnAllocations = 0, stepAllocations = 0;
    for (auto _ : state) {
        battle.Frame(&spawnAllocations, &stepAllocations);
        ++frames;
    }
    const double perFrame = 1.0 / static_cast<double>(frames ? frames : 1);
    // The battle's own frame (units, missiles, effects, the opponent's AI) apart from the bench's
    // refill, which creates a monster or an animal through the managers as a wave or a player would.
    state.counters["allocs_per_frame"] = static_cast<double>(stepAllocations) * perFrame;
    state.counters["refill_allocs_per_frame"] = static_cast<double>(spawnAllocations) * perFrame;
    state.counters["monsters"] = battle.monsters->MonsterCount();
    state.counters["animals"] = static_cast<double>(battle.animals->AnimalCount());
    if (versus) {
        state.counters["opponent_monsters"] = battle.enemyMonsters->MonsterCount();
        state.counters["opponent_animals"] = static_cast<double>(battle.enemyAnimals->AnimalCount());
    }
}

void BM_BattleFrame_60Monsters_20Animals(benchmark::State& state) { BattleFrame(state, 60, 20); }
void BM_BattleFrame_300Monsters_50Animals(benchmark::State& state) { BattleFrame(state, 300, 50); }
BENCHMARK(BM_BattleFrame_60Monsters_20Animals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame_300Monsters_50Animals)->Unit(benchmark::kMicrosecond);
// A versus battle on the sample arena: both boards, 30 monsters on each path, the player's 12
// animals and the opponent's AI summoning, casting and upgrading.
void BM_BattleFrame_Versus_30Monsters_Each_AI(benchmark::State& state) { BattleFrame(state, 30, 12, true); }
BENCHMARK(BM_BattleFrame_Versus_30Monsters_Each_AI)->Unit(benchmark::kMicrosecond);

}  // namespace
