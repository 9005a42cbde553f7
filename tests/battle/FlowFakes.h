// Stand-ins for what the battle flows drive above them: monster spawners that record every spawn
// (and let each monster live a fixed number of frames), the player's animal manager, both shamans,
// the battle screen and its popups, and a scripted backend that answers the flows' end calls. The
// spawns and the backend's calls go to one shared log, so a run can be compared line for line.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/NetworkManager.h"
#include "battle/BattleManager.h"
#include "battle/BattleScreenSeams.h"
#include "battle/UnitControls.h"
#include "engine/Time.h"
#include "engine/Trace.h"

// Everything the fakes saw, in order.
struct FlowLog {
    std::vector<std::string> lines;
    // Stamps the line with the current frame, as in "[12] speed up", so two runs match only if
    // their events also fall on the same frames.
    void Add(const std::string& line) { lines.push_back("[" + std::to_string(engine::Time::FrameCount()) + "] " + line); }
    // Searches anywhere in the line, because each line opens with its frame stamp and the text
    // never sits at the start. A line counts once however often the text occurs in it, and "call
    // End" would also count a line with "call EndBattle".
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(prefix) != std::string::npos;
        return n;
    }
};

// The casts cut toward zero rather than round: (1.9, -0.5) is written as "(1,0)". z is left out.
inline std::string CellText(engine::Vector3 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
}

// Filled by position in CreateOrGetMonster, so a field added or moved here must be moved there
// too. A record counts as a living monster while diesAt is later than the current frame.
struct Spawn {
    int id = 0;
    int level = 0;
    engine::Vector3 position;
    MonsterType type = MonsterType::Monster;
    int increase = 0;
    uint64_t frame = 0;
    uint64_t diesAt = 0;
    int wave = 0;     // the manager's current wave then
    int pvpWave = 0;  // and its versus wave
};

// No monster object is ever made: a Spawn record stands for one, and it dies simply because frames
// pass. The flow sees a falling MonsterCount, while the queries that would return units come back
// empty.
class FakeSpawner : public engine::Component, public MonsterSpawner {
public:
    // Optional; with no log set, spawns are still recorded in the vector.
    std::shared_ptr<FlowLog> log;
    std::string side = "player";
    int lifetimeFrames = 30;  // each monster lives this long; 0: until cleared by hand
    std::vector<Spawn> spawns;
    int stops = 0, restarts = 0;

    void CreateOrGetMonster(const MonsterProto& row, int level, engine::Vector3 position, MonsterType type,
                            int increaseValue) override {
        uint64_t now = engine::Time::FrameCount();
        // May be null when no battle manager exists; the record then carries 0 for both waves.
        const auto* manager = BattleManager::Instance.Get();
        // The end frame is fixed at the spawn: on frame 100 with a lifetime of 30 it is 130, so
        // the monster counts through frame 129. Changing lifetimeFrames later affects only later
        // spawns. With 0 or less the end is UINT64_MAX, which no run reaches.
        spawns.push_back({row.ID, level, position, type, increaseValue, now,
                          lifetimeFrames > 0 ? now + static_cast<uint64_t>(lifetimeFrames) : UINT64_MAX,
                          manager ? manager->CurrentWave() : 0, manager ? manager->PVPWave() : 0});
        if (log)
            log->Add("spawn " + side + " " + std::to_string(row.ID) + " level " + std::to_string(level) + " at " +
                     CellText(position) + " type " + std::to_string(static_cast<int>(type)));
    }
    int MonsterCount() const override {
        uint64_t now = engine::Time::FrameCount();
        int alive = 0;
        // Strictly later, so a monster is already gone on the very frame named by diesAt.
        for (const auto& s : spawns) alive += s.diesAt > now;
        return alive;
    }
    void KillAll() {
        // No frame number is below 0, so each monster counts as dead at once, while its record
        // stays in spawns for the test to read.
        for (auto& s : spawns) s.diesAt = 0;
    }
    // Only counted: lifetimes keep running down while the monsters are supposedly stopped.
    void StopMonsters() override { ++stops; }
    void RestartMonsters() override { ++restarts; }

    // Null even when MonsterCount() is above zero, so code under test that walks by index must
    // cope with a null unit.
    BattleUnit* AliveMonsterAt(std::size_t) const override { return nullptr; }
    void OnOffAnimalColliders(bool, const CardData*) override {}
    std::vector<BattleUnit*> GetMonsterListWithRange(const std::vector<engine::Vector3>&) override { return {}; }
    std::vector<BattleUnit*> GetMonsterOnSplash(float, float, float, float) override { return {}; }
    std::vector<BattleUnit*> GetMonsterForHp(int, bool) override { return {}; }
};

// Plays an empty board: calls to stop, restart and restore are recorded, and the unit queries find
// nobody.
class FakeAnimals : public engine::Component, public AnimalControl {
public:
    int stops = 0, restarts = 0;
    std::vector<std::pair<engine::Vector3, int>> restored;
    // Returned as it stands by GetAliveAnimalPos, so a test can mark cells as occupied although
    // AnimalCount() stays 0.
    std::vector<engine::Vector3Int> cells;

    void StopAnimals() override { ++stops; }
    void RestartAnimals() override { ++restarts; }
    // An ordinary function, not a coroutine body: the info is stored at the call itself, before
    // the caller waits on the result.
    engine::Coroutine SetAnimalsOnContinueGame(std::vector<std::pair<engine::Vector3, int>> info) override {
        restored = std::move(info);
        return {};
    }
    void SetupContinueInfo(StageBattleInfo&) override {}
    // The answer for whichever animal id is asked about.
    int same = 0;
    int GetSameAnimalCount(int) const override { return same; }

    std::size_t AnimalCount() const override { return 0; }
    BattleUnit* AliveAnimalAt(std::size_t) const override { return nullptr; }
    const std::vector<engine::Vector3Int>& GetAliveAnimalPos() override { return cells; }
    void OnOffAnimalColliders(bool, const CardData*) override {}
    std::vector<BattleUnit*> GetAnimalListWithRange(const std::vector<engine::Vector3>&) override { return {}; }
    std::vector<BattleUnit*> GetAnimalOnSplash(float, float, float, float) override { return {}; }
    std::vector<BattleUnit*> GetAnimalForHp(int, bool) override { return {}; }
    std::vector<BattleUnit*> GetAnimalsWithType(ClassType) override { return {}; }
    std::vector<BattleUnit*> GetAnimalListClosedConditionPos(engine::Vector3, int, bool) override { return {}; }
};

// The player's shaman: its defeat claims the battle and ends it as the units' would (no continue).
class FlowShaman : public ShamanControl {
public:
    int stars = 3;
    int wins = 0, deaths = 0;
    std::vector<float> hits;
    int GetStars() const override { return stars; }
    void WinBattle() override { ++wins; }
    void OnDead() override {
        // Counted before the checks, so it also shows a defeat that came with no manager or after
        // the battle was already decided.
        ++deaths;
        auto* manager = BattleManager::Instance.Get();
        // DecideBattle is the claim: when it answers false, neither the trace nor the finish event
        // follows, so a late defeat cannot end the battle a second time.
        if (!manager || !manager->DecideBattle()) return;
        manager->TraceEnd("Fail", 0);
        BattleManager::RaiseFinishBattle();
    }
    // Recorded only; damage never adds up to a defeat, so a test that wants one calls OnDead
    // itself.
    void HitDamage(float damage) override { hits.push_back(damage); }
};

class FlowEnemyShaman : public EnemyShamanControl {
public:
    int plays = 0;
    engine::Coroutine PlayEnemyAction() override {
        ++plays;
        return {};
    }
};

// The methods that return a coroutine do their recording at the call and hand back a
// default-constructed one, so counters move even if the caller never waits on it.
class FakeScreen : public engine::Component, public BattleScreen {
public:
    std::shared_ptr<FlowLog> log;
    // Frame of each SpeedUp call. IsSpeedUp reads this list, so it stays true from the first call
    // on.
    std::vector<uint64_t> speedUps;
    std::vector<int> waves;
    std::vector<std::vector<engine::Vector3Int>> marked;
    int goalCount = 0;
    int goalTarget = 3;  // arrivals until UpdateGoalCount answers true
    // tutorials is raised by both InitForTutorial and CoWaitTutorial, so a flow that calls each
    // once leaves it at 2.
    int bosses = 0, starts = 0, tutorials = 0, quicklies = 0;
    std::string initialized;

    engine::Coroutine CoWaitStageInitialized(bool) override { return Init("stage"); }
    engine::Coroutine CoWaitReverseInitialized() override { return Init("reverse"); }
    engine::Coroutine CoWaitDailyDungeonInitialized() override { return Init("dungeon"); }
    engine::Coroutine CoWaitInfiniteWaveInitialized() override { return Init("endless"); }
    engine::Coroutine CoWaitPVPInitialized() override { return Init("pvp"); }
    engine::Coroutine BattleStart() override {
        ++starts;
        return {};
    }
    engine::Coroutine ShowBoss() override {
        ++bosses;
        return {};
    }
    engine::Coroutine SpeedUp() override {
        speedUps.push_back(engine::Time::FrameCount());
        if (log) log->Add("speed up");
        return {};
    }
    // Counts first, then compares: with a target of 3 the answers are false, false, true, and true
    // for each later arrival.
    bool UpdateGoalCount() override { return ++goalCount >= goalTarget; }
    void SetupWave(int wave) override { waves.push_back(wave); }
    void MarkWavePoints(const std::vector<engine::Vector3Int>& cells) override { marked.push_back(cells); }
    void OnOffCreateTiles(bool) override {}
    void UpdateCreateTileCount() override {}
    engine::Coroutine CoWaitUpdatePVPRound(int) override { return {}; }
    void SetupQuickly() override {}
    void InitForTutorial() override { ++tutorials; }
    // An empty optional: there is no summon move for the caller to wait on.
    std::optional<engine::Coroutine> MoveSummon() override { return std::nullopt; }
    engine::Coroutine CoWaitTutorial() override {
        ++tutorials;
        return {};
    }
    void OnClickQuickly() override { ++quicklies; }
    const CardData* LastCard() const override { return nullptr; }
    bool IsMoveSummon() const override { return false; }
    bool IsInvincibleShaman() const override { return false; }
    bool IsSpeedUp() const override { return !speedUps.empty(); }
    int ClassUpgradeLevel(ClassType) const override { return 0; }
    int CurrentElixir() const override { return 0; }

private:
    engine::Coroutine Init(const char* mode) {
        // Holds the latest mode only; a second initialisation overwrites the first.
        initialized = mode;
        return {};
    }
};

class FakePopups : public engine::Component, public BattlePopups {
public:
    std::shared_ptr<FlowLog> log;
    std::vector<std::string> opened;

    // The shared path of all the popups. The text is the popup's name followed by its arguments,
    // for instance "PVPRound 2", with enums written as their numbers.
    std::shared_ptr<WindowResult<>> Open(const std::string& what) {
        opened.push_back(what);
        if (log) log->Add("popup " + what);
        auto result = WindowResult<>::Make();
        // Finished before the caller even holds it, so a flow waiting for the player to close the
        // window goes straight on.
        result->Done();
        return result;
    }
    // The backend's response is dropped; only the finish type and the stars reach the recorded
    // text.
    std::shared_ptr<WindowResult<>> OpenStageResult(BattleFinishType type, int stars,
                                                    std::shared_ptr<ResponseBattleEnd>) override {
        return Open("StageResult " + std::to_string(static_cast<int>(type)) + " " + std::to_string(stars));
    }
    std::shared_ptr<WindowResult<>> OpenReverseResult(BattleFinishType type, int talismans,
                                                      std::shared_ptr<ResponseReverseBattleEnd>) override {
        return Open("ReverseResult " + std::to_string(static_cast<int>(type)) + " " + std::to_string(talismans));
    }
    std::shared_ptr<WindowResult<>> OpenDailyDungeonResult(BattleFinishType type, int talismans) override {
        return Open("DailyDungeonResult " + std::to_string(static_cast<int>(type)) + " " + std::to_string(talismans));
    }
    std::shared_ptr<WindowResult<>> OpenInfiniteWaveResult() override { return Open("InfiniteWaveResult"); }
    std::shared_ptr<WindowResult<>> OpenPVPResult(std::shared_ptr<ResponseEndPVPBattle>, PVPResultType type) override {
        return Open("PVPResult " + std::to_string(static_cast<int>(type)));
    }
    std::shared_ptr<WindowResult<>> OpenPVPStartInfo() override { return Open("PVPStartInfo"); }
    std::shared_ptr<WindowResult<>> OpenPVPRound(int wave) override { return Open("PVPRound " + std::to_string(wave)); }
    std::shared_ptr<WindowResult<>> OpenChangeBattleUpgrade() override { return Open("ChangeBattleUpgrade"); }
};

// A backend that answers each cloud function by a script: an answer object, or a refusal with a
// game error code a given number of times first. Every call (name and body) goes to the log.
class ScriptedBackend : public Transport {
public:
    std::shared_ptr<FlowLog> log;
    // Answers by function name; a function without an entry is answered with an empty object.
    std::map<std::string, engine::Json> answers;
    std::map<std::string, int> refusals;           // refusals left per function
    std::map<std::string, int> transportFailures;  // sends lost on the way, per function
    // One code shared by all functions that have refusals left.
    int refusalCode = 50019;
    std::vector<TransportCall> calls;

    std::shared_ptr<TransportReply> Send(const TransportCall& call) override {
        // Noted before the outcome is chosen, so lost and refused sends are here too, each with
        // its full body.
        calls.push_back(call);
        engine::Json body = call.Body;
        // Taken from the copy only, which keeps the session ticket out of the log lines that runs
        // are compared by.
        body.erase("sessionTicket");
        if (log) log->Add("call " + call.Name + " " + body.dump());
        auto reply = std::make_shared<TransportReply>();
        // The reference writes the countdown back into the map, and operator[] starts an unnamed
        // function at 0. Losses are used up before refusals: with one of each, the first send is
        // lost, the second refused and the third answered.
        if (int& lost = transportFailures[call.Name]; lost > 0) {
            --lost;
            reply->Deliver(TransportFailureText(call.CallId, "lost on the way"), engine::Time::FrameCount() + 1, true);
            return reply;
        }
        engine::Json result = answers.count(call.Name) ? answers[call.Name] : engine::Json::object();
        if (int& left = refusals[call.Name]; left > 0) {
            --left;
            // A refusal replaces the scripted answer but travels in FunctionResult, with ok true
            // and Error null, so it reads as the game's refusal and not as a failed send.
            result = {{"cloudScriptErrorCode", refusalCode}, {"stack", 1}};
        }
        engine::Json envelope = {{"ok", true},
                                 {"callId", call.CallId},
                                 {"data", {{"FunctionName", call.Name}, {"FunctionResult", result},
                                           {"Logs", engine::Json::array()}, {"Error", nullptr}}}};
        // Stamped with the next frame, as a lost send is, so no reply is dated to the frame of its
        // own call.
        reply->Deliver(envelope.dump(), engine::Time::FrameCount() + 1);
        return reply;
    }
    std::string Describe() const override { return "scripted"; }
    // Compares whole names, unlike FlowLog::Count, and counts attempts: a function lost once and
    // then answered gives 2.
    int Calls(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c.Name == name;
        return n;
    }
};

// A network UI whose popups close as soon as they open; it counts them.
class ClosingUi : public NetworkUi {
public:
    int popups = 0;
    Result ShowPopup(int, int, int) override { return Closed(); }
    Result ShowPopup(const std::string&, const std::string&, const std::string&) override { return Closed(); }
    // Ignored, so a test cannot tell from here whether input was blocked.
    void SetBlocking(bool) override {}

private:
    Result Closed() {
        ++popups;
        auto r = WindowResult<bool>::Make();
        // Both ShowPopup forms are answered with true before the caller gets the result, so code
        // that asks the player carries on without a frame's wait.
        r->Done(true);
        return r;
    }
};
