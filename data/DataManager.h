// The registry of all static game data. The data is class-level: read it anywhere
// through the static accessors; only a load replaces it, all tables at once.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/LoadOutcome.h"
#include "data/TableSet.h"
#include "data/TableSetBuilder.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

enum class LoadStatus { Pending, Succeeded, Failed };

// The registry of every static row. The rows are class-level so they outlive scenes; the
// component on the managers' object runs the asynchronous load routine.
class DataManager : public engine::Component {
public:
    static inline engine::Ref<DataManager> Instance;
    void Awake() override { Instance = engine::Ref<DataManager>(this); }

    // Stops the manager's routines and starts the load of the data bundle: the texts are read now,
    // parsed on a worker, and published on the frame the routine sees the worker done. Await the
    // handle, then read LastOutcome().
    engine::Coroutine LoadProtoDataAsync();
    // The cached "GameDatas" bundle when it has been downloaded, else the shipped one.
    static std::filesystem::path DataFolder();

    static constexpr const char* kDefaultFolder = "assets/bundles/GameDatas/";

    // --- the tables (empty, and the settings default, until a load has succeeded) ---
    static bool HasData();
    static const GameSettingProto& GameSettings();
    static const std::vector<std::string>& BadWords();
    static const Table<MonsterProto>& Monsters();
    static const Table<MonsterGroupProto>& MonsterGroups();
    static const Table<ReverseMonsterGroupProto>& ReverseMonsterGroups();
    static const Table<AnimalProto>& Animals();
    static const Table<StatProto>& Stats();
    static const Table<ItemProto>& Items();
    static const Table<StoreProto>& Stores();
    static const Table<SkillProto>& Skills();
    static const Table<CharacterSkinProto>& CharacterSkins();
    static const Table<RewardGroupProto>& RewardGroups();
    static const Table<NormalUpgradeProto>& NormalUpgrades();
    static const Table<RareUpgradeProto>& RareUpgrades();
    static const Table<UniqueUpgradeProto>& UniqueUpgrades();
    static const Table<LegnedUpgradeProto>& LegendUpgrades();
    static const Table<DailyRewardProto>& DailyRewards();
    static const Table<DailyQuestProto>& DailyQuests();
    static const Table<ShamanPassProto>& ShamanPasses();
    static const Table<InfiniteWaveProtoData>& InfiniteWaves();
    static const Table<SynergyProto>& Synergies();
    static const Table<HelpProto>& Helps();
    static const Table<DailyDungeonProto>& DailyDungeons();
    static const Table<AccrueProto>& Accrues();
    static const Table<NoticeProto>& Notices();
    static const Table<ShamanUpgradeProto>& ShamanUpgrades();
    static const Table<ChestProto>& Chests();
    static const Table<AchievementProto>& Achievements();
    static const Table<BellStoreProto>& BellStores();
    static const Table<MonsterPVPProto>& PVP_Monsters();
    static const Table<MonsterGroupPVPProto>& PVP_MonsterGroups();
    static const Table<StagePVPProto>& PVP_Stages();
    static const Table<GrowQuestProto>& GrowQuests();
    static const Table<GrowQuestSpecialProto>& GrowQuestSpeicals();
    static const Table<SpecialDailyRewardProto>& SpecialDailyRewards();
    static const Table<CemeteryProto>& Cemeteries();
    static const Table<DesertProto>& Deserts();
    static const Table<VolcanoProto>& Volcanoes();
    static const Table<ReverseCemeteryProto>& ReverseCemeteries();
    static const Table<ReverseDesertProto>& ReverseDeserts();
    static const Table<ReverseVolcanoProto>& ReverseVolcanoes();

    // The merged stage and reverse maps.
    static const Table<StageProto>& AllStages();
    static const Table<ReverseProto>& AllReverses();

    // Per-level stats: entry level - 1.
    static const Table<UnitStatCurve>& MonsterStats();
    static const Table<UnitStatCurve>& PVPMonsterStats();
    static const Table<UnitStatCurve>& AnimalStats();
    static const Table<std::vector<float>>& SkillStats();

    // --- lookups ---
    // A new map, in merge order, of the merged rows of that level; the caller owns it.
    static Table<StageProto> Stages(StageLevel level);
    static Table<ReverseProto> Reverses(StageLevel level);
    // The first row, in file order, of the grade's upgrade table with that level; null
    // when none has it or the grade is not one of the four.
    static const UpgradeProto* Upgrades(GradeType grade, int level);

    // --- loading ---
    // Reads every "<asset name>.csv" of the folder. Fails on an unreadable folder or file.
    static LoadOutcome LoadDataAssets(const std::filesystem::path& folder, DataAssets& assets);
    // Builds all tables from the texts on the calling thread and, when every table is
    // whole, replaces the current ones (call it on the main thread, like every reader).
    // A failure leaves the current tables as they were.
    static LoadOutcome LoadProtoData(const DataAssets& assets);
    // LoadDataAssets then LoadProtoData, without a worker.
    static LoadOutcome StaticLoadProtoData(const std::filesystem::path& folder = kDefaultFolder);

    // The load the title sequence runs: the texts are read here, on the calling (main)
    // thread, and parsed on one worker thread into a new table set. A load still running
    // is waited for and its result dropped.
    static void StartLoad(const std::filesystem::path& folder = kDefaultFolder);
    // Call once a frame on the main thread. On the frame the worker finishes, a
    // successful set is published; afterwards the final status is repeated.
    static LoadStatus PollLoad();
    // The outcome of the last finished load (StartLoad, LoadProtoData or StaticLoadProtoData).
    static const LoadOutcome& LastOutcome();

    // The whole published set (what the accessors above read).
    static const TableSet& CurrentSet();

private:
    static engine::Routine CoLoadProtoDataAsync(std::filesystem::path folder);
};
