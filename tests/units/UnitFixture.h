// The units' test bench: a headless engine on the fixed clock, the sample tables, a player model,
// a game instance manager holding the next battle's record (its start-up never runs), a small board
// drawn as text, the battle manager (added with no record, so it starts no flow), the animation
// service, the two unit managers with their pools, the shipped figure catalogue, and a recording
// stand-in for the battle screens' unit overlays. Effects are left out: the units then deal their
// blows directly, and a summon waits its half second without an effect.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../battle/FlowFakes.h"
#include "ShippedFigures.h"
#include "backend/PlayerModelServices.h"
#include "backend/UserManager.h"
#include "battle/BattleHooks.h"
#include "battle/BattleManager.h"
#include "battle/BattleSummonSkillCalculate.h"
#include "battle/ModeBattleInfos.h"
#include "battle/SpineManager.h"
#include "battle/TileMapManager.h"
#include "battle/UnitRosters.h"
#include "data/DataManager.h"
#include "engine/BundleTemplates.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/EventManager.h"
#include "framework/GameInstanceManager.h"
#include "units/AnimalController.h"
#include "units/AnimalManager.h"
#include "units/BattleFigures.h"
#include "units/MonsterController.h"
#include "units/MonsterManager.h"
#include "units/ShamanController.h"
#include "units/UnitScreens.h"
#include "units/UnitWiring.h"
#include "framework/ResourceManager.h"

// What the overlays and the floating texts were asked to do, in order.
struct HudLog {
    std::vector<std::string> lines;
    // Searching backwards from position 0 matches only at the start of a line, so "text" counts
    // "text 12" but not "effect text".
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

class RecordingHud : public UnitHud {
public:
    std::shared_ptr<HudLog> log;
    bool buttons = false, arrow = false;
    int flashes = 0, upgrades = 0;
    // Closes the buttons when a unit takes the overlay; the arrow and the counts stay as they are.
    void Setup(BattleControllerBase&, engine::Color, engine::Color) override { buttons = false; }
    void Setup(ShamanController&, engine::Color) override {}
    void Setup(EnemyShamanController&, engine::Color) override {}
    void OnOffHUDButtons(bool isOn) override { buttons = isOn; }
    void OnOffSkillArrow(bool isOn) override { arrow = isOn; }
    void HudHitAnim() override { ++flashes; }
    void OnClickUpgrade() override { ++upgrades; }
    bool IsOnRecallButton() const override { return buttons; }
};

class RecordingHudCanvas : public UnitHudCanvas {
public:
    std::shared_ptr<HudLog> log = std::make_shared<HudLog>();
    // Makes a new overlay under the canvas on each call and never hands out a returned one. All
    // overlays share the canvas's log.
    UnitHud* CreateOrGet(BattleControllerBase*) override {
        auto o = engine::GameObject::Create("BattleHud", &gameObject());
        auto* hud = o->AddComponent<RecordingHud>();
        hud->log = log;
        return hud;
    }
    // Records every return, even one without an overlay. The overlay is only hidden, so a test can
    // still read its counts afterwards.
    void ReturnToPool(BattleControllerBase*, UnitHud* hud) override {
        log->lines.push_back("return");
        if (hud) hud->gameObject().SetActive(false);
    }
    void ShowText(engine::Vector3, float damage) override { log->lines.push_back("text " + Number(damage)); }
    void ShowEffectText(engine::Vector3, const std::string& text) override { log->lines.push_back("effect " + text); }
    engine::Color AnimalColor() const override { return {0, 1, 0, 1}; }
    engine::Color MonsterColor() const override { return {1, 0, 0, 1}; }
    engine::Color TimerColor() const override { return {1, 1, 1, 1}; }
    // Stream formatting drops trailing zeros, so a damage of 12 is logged as "text 12" and one of
    // 0.5 as "text 0.5".
    static std::string Number(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
};

// The battle screen as the units read it: the saved speed the battle returns to, the move flag of
// the tutorial, the selected card.
class UnitsScreen : public FakeScreen {
public:
    float speed = 1;
    bool moveSummon = false;
    bool invincible = false;
    bool IsInvincibleShaman() const override { return invincible; }
    std::optional<CardData> lastCard;
    // Puts the time scale back to whatever speed the test has saved.
    void SetupQuickly() override { engine::Time::SetTimeScale(speed); }
    bool IsMoveSummon() const override { return moveSummon; }
    // The pointer leads into the optional itself, so it holds only until lastCard is cleared; null
    // means that no card is selected.
    const CardData* LastCard() const override { return lastCard ? &*lastCard : nullptr; }
};

// Counts the skill requests touches send.
class SkillRequests : public engine::Component {
public:
    int count = 0;
    // Listening starts when the component awakes, so requests raised before that are not counted.
    void Awake() override { EventManager::Register<&SkillRequests::On>(this, GAME_EVENT::SETUP_SKILL_TARGETS); }
    void On() { ++count; }
};

// Counts events of the bus.
class EventCounter : public engine::Component {
public:
    int finishes = 0, monsterDeaths = 0, animalDeaths = 0, recalls = 0, moves = 0, shamanHp = 0;
    std::vector<engine::Vector3> recalled;
    std::vector<std::shared_ptr<AnimalMoveInfo>> moved;
    // Binds one handler to each event; the counters then run on for the whole test, with nothing
    // here setting them back.
    void Awake() override {
        EventManager::Register<&EventCounter::OnFinish>(this, GAME_EVENT::FINISH_BATTLE);
        EventManager::Register<&EventCounter::OnMonster>(this, GAME_EVENT::DIE_MONSTER);
        EventManager::Register<&EventCounter::OnAnimal>(this, GAME_EVENT::DIE_ANIMAL);
        EventManager::Register<&EventCounter::OnRecall>(this, GAME_EVENT::BATTLE_RECALL_TILES);
        EventManager::Register<&EventCounter::OnMove>(this, GAME_EVENT::BATTLE_MOVE_SUMMON);
        EventManager::Register<&EventCounter::OnHp>(this, GAME_EVENT::UPDATE_SHAMAN_HP);
    }
    void OnFinish() { ++finishes; }
    void OnMonster() { ++monsterDeaths; }
    void OnAnimal() { ++animalDeaths; }
    void OnHp() { ++shamanHp; }
    // Counts every recall but keeps a position only if arg2 holds exactly a Vector3. The pointer
    // form of any_cast gives null for another type instead of throwing, so recalled can be shorter
    // than the count.
    void OnRecall(std::shared_ptr<Event_CommonEventArg> e) {
        ++recalls;
        if (auto* p = std::any_cast<engine::Vector3>(&e->arg2)) recalled.push_back(*p);
    }
    // Works like OnRecall: a move whose arg2 is not a shared AnimalMoveInfo is counted but not
    // kept.
    void OnMove(std::shared_ptr<Event_CommonEventArg> e) {
        ++moves;
        if (auto* p = std::any_cast<std::shared_ptr<AnimalMoveInfo>>(&e->arg2)) moved.push_back(*p);
    }
};

// The constructor builds what needs no battle. A test then calls Battle with a record, and only
// after that do the unit managers and the shaman exist, so Summon and Spawn have to come later.
class UnitTest : public ::testing::Test {
protected:
    UnitTest() {
        // Setting UNIT_LOG in the environment lowers the echo level from 99 to 0 for the run.
        engine::Log::SetEchoLevel(getenv("UNIT_LOG") ? 0 : 99);
        // The bus is shared by the whole process, so listeners of an earlier test are cleared
        // before this bench adds its own.
        EventManager::ResetForNewProcess();
        PlayerModelServices::Reset();
        // The tables are loaded once per process. The outcome is remembered, so a failed load
        // shows up in every test and not just the first.
        static bool loaded = [] {
            return DataManager::StaticLoadProtoData(std::filesystem::path(BRACKMOOR_SOURCE_DIR) / "assets/bundles/GameDatas").ok;
        }();
        EXPECT_TRUE(loaded);
        auto figures = ShippedFigures();
        EXPECT_TRUE(figures);
        // Repeated for each test although the catalogue is read once, because the destructor
        // clears the bundle templates.
        RegisterBattleFigures(figures);

        auto managers = engine::GameObject::Create("Managers");
        model = managers->AddComponent<UserManager>();
        model->Level = 1;
        // Past the early tutorial steps, up to 4, in which the shaman cannot fall below one hit
        // point.
        model->TutorialStep = static_cast<TutorialStep>(10);
        auto gameObject = engine::GameObject::Create("GameInstanceManager");
        game = gameObject->AddComponent<GameInstanceManager>();
        // Switched off before the engine takes its first step, which keeps the start-up from
        // running. The component still serves as the holder of the battle record.
        gameObject->SetActive(false);

        auto services = engine::GameObject::Create("Services");
        RegisterUnitTemplates();
        services->AddComponent<ResourceManager>();
        spine = services->AddComponent<SpineManager>();
        battle = services->AddComponent<BattleManager>();  // no record yet: no flow starts
        map = services->AddComponent<TileMapManager>();
        events = services->AddComponent<EventCounter>();
        auto screens = engine::GameObject::Create("Screens");
        canvas = screens->AddComponent<RecordingHudCanvas>();
        UnitScreens::HudCanvas = engine::Ref<UnitHudCanvas>(canvas);
        screen = screens->AddComponent<UnitsScreen>();
        BattleScreens::Screen.Set(screen, screen);
        mKeep = {managers, gameObject, services, screens};
    }
    ~UnitTest() override {
        // These registries outlive the test and refer to its objects, so they are emptied here,
        // before mKeep lets the objects go.
        UnitScreens::Reset();
        BattleScreens::Reset();
        BattleRosters::Reset();
        BattleHooks::Reset();
        engine::BundleTemplates::Reset();
        PlayerModelServices::Reset();
        EventManager::ResetForNewProcess();
        // A battle or SetupQuickly may have changed the scale, which would carry over into the
        // next test.
        engine::Time::SetTimeScale(1);
    }

    // The next battle's record, then the board drawn from rows, top row first, columns from
    // x = minX: '#' a path cell, 'o' a side cell, '.' nothing; 'S' the shaman's path cell, '1' a
    // first-wave path cell. The managers are made after the record (they read its items).
    void Battle(std::shared_ptr<BattleInfoBase> record, std::vector<std::string> rows, int minX = 0, int maxY = -1) {
        game->SetBattleInfo(record);
        // A negative maxY puts the last row on y = 0, so three rows give maxY = 2.
        if (maxY < 0) maxY = static_cast<int>(rows.size()) - 1;
        auto tiles = std::make_shared<TileDictionary>();
        auto way = std::make_shared<CellList>(), side = std::make_shared<CellList>();
        auto wave1 = std::make_shared<CellList>(), none = std::make_shared<CellList>();
        engine::Vector3Int shamanCell;
        // Goes through the rows from the bottom up, so cells enter the lists by rising y and then
        // rising x. The rows "#", "#", "S" give the path (0, 0), (0, 1), (0, 2), with the shaman's
        // cell first.
        for (int y = static_cast<int>(rows.size()) - 1; y >= 0; --y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x) {
                char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                engine::Vector3Int cell{minX + x, maxY - y, 0};
                if (c == '.') continue;
                // Everything drawn except 'o' can be walked on, so 'S' and '1' cells also join the
                // path list.
                bool walk = c != 'o';
                tiles->Add(cell, walk);
                (walk ? way : side)->push_back(cell);
                if (c == 'S') shamanCell = cell;
                if (c == '1') wave1->push_back(cell);
            }
        bool reverse = game->IsReverseBattleInfo();
        // One empty list is passed for the three cell lists that the drawn rows cannot express.
        map->SetupTiles(shamanCell, wave1, tiles, way, side, none, none, reverse, none);
        auto holder = engine::GameObject::Create("UnitManagers");
        // The pool objects stand in the scene, under the names the managers define, before the
        // managers are added.
        engine::GameObject::Create(AnimalManager::SUMMON_POOL);
        engine::GameObject::Create(MonsterManager::MONSTER_POOL);
        monsters = holder->AddComponent<MonsterManager>();
        animals = holder->AddComponent<AnimalManager>();
        auto figure = engine::Instantiate(engine::BundleTemplates::Load(FigureCatalogue::BUNDLE, "Shaman_Basic_S1"));
        figure->transform().localPosition = Cell(shamanCell);
        shaman = figure->AddComponent<ShamanController>();
        BattleRosters::SetPlayerShaman(shaman);
        mKeep.push_back(holder);
        mKeep.push_back(figure);
        // Play is switched on last, once the board, the managers and the shaman are in place.
        battle->SetPlayBattle(true);
    }
    // Copies the stage into a new record on each call, so used items or a saved continue from one
    // battle do not reach the next. Stage 1001 has to be in the table, since the lookup is
    // dereferenced unchecked.
    static std::shared_ptr<StageBattleInfo> StageRecord() {
        return std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001));
    }
    // Takes the table's first entry instead of a fixed id, so the table must not be empty.
    static std::shared_ptr<ReverseBattleInfo> ReverseRecord() {
        return std::make_shared<ReverseBattleInfo>(DataManager::AllReverses().EntryAt(0).second);
    }
    static engine::Vector3 Cell(engine::Vector3Int c) {
        return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)};
    }

    // A card the player holds; its summon on a cell waits out its half second.
    CardData Hold(int id, int level = 1) {
        CardData card;
        card.ID = id;
        card.Level = level;
        model->HasCard[id] = card;
        return card;
    }
    // Steps the engine until the animal count grows, for at most 60 steps, which covers the half
    // second a summon waits. The newcomer is read from the end of the list; null means that none
    // arrived in time.
    AnimalController* Summon(int id, engine::Vector3 at, int level = 1) {
        CardData card = Hold(id, level);
        std::size_t before = animals->AnimalCount();
        animals->CreateOrGetAnimal(card, at, false);
        for (int i = 0; i < 60 && animals->AnimalCount() == before; ++i) eng.Step();
        return animals->AnimalCount() > before ? animals->AliveSummonAt(animals->AnimalCount() - 1) : nullptr;
    }
    // Works like Summon but waits at most five steps. The id has to be in the monster table, and
    // null means that the alive count did not grow.
    MonsterController* Spawn(int id, engine::Vector3 at, int level = 1, MonsterType type = MonsterType::Monster) {
        int before = monsters->AliveCount();
        monsters->CreateOrGetMonster(*DataManager::Monsters().Find(id), level, at, type, 1);
        for (int i = 0; i < 5 && monsters->AliveCount() == before; ++i) eng.Step();
        return monsters->AliveCount() > before ? monsters->AliveAt(static_cast<std::size_t>(monsters->AliveCount() - 1)) : nullptr;
    }
    // The events at which an animal's own skill fires, of `count` runs of `event`.
    template <typename Event>
    static std::vector<int> FiringEvents(AnimalUnit* animal, int count, Event event) {
        auto* skill = animal->GetComponent<BattleSummonSkillCalculate>();
        std::vector<int> fired;
        for (int i = 1; i <= count; ++i) {
            // Zero marks "no skill yet", so a nonzero id after the event shows that this run fired
            // one. Runs are numbered from 1: a skill that fires on every third of seven runs gives
            // {3, 6}.
            skill->mLastSkillProto.ID = 0;
            event();
            if (skill->mLastSkillProto.ID != 0) fired.push_back(i);
        }
        return fired;
    }
    // One event of an animal's attack motion, as its skeleton sends it.
    static void AttackEvent(AnimalUnit* animal) {
        // Static because the track entry holds only a pointer to it, which therefore stays valid
        // after this call returns.
        static const engine::SkeletonAnimation attack{"attack", 0.6f, {}};
        engine::TrackEntry entry;
        entry.animation = &attack;
        // Calls the handler directly, so no frame has to pass and the motion does not have to be
        // playing.
        animal->Hit(entry, engine::SkeletonEvent{"hit", 0.3f, {}});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step();
    }
    // Adding one half before the cut rounds to the nearest frame: 0.3 seconds gives 18 steps, even
    // if the product falls slightly short.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // Declared first and so destroyed last, after mKeep has released the objects that live in it.
    engine::Engine eng;
    UserManager* model = nullptr;
    GameInstanceManager* game = nullptr;
    SpineManager* spine = nullptr;
    BattleManager* battle = nullptr;
    TileMapManager* map = nullptr;
    EventCounter* events = nullptr;
    RecordingHudCanvas* canvas = nullptr;
    UnitsScreen* screen = nullptr;
    // This pointer and the two below stay null until Battle has run.
    MonsterManager* monsters = nullptr;
    AnimalManager* animals = nullptr;
    ShamanController* shaman = nullptr;

private:
    // Owning pointers to the root objects; the component pointers above are raw and rely on these.
    std::vector<engine::GameObjectPtr> mKeep;
};
