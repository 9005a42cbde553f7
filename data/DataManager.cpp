/*
 * Holds the game's current tables and replaces them as a whole when a load succeeds. A load reads
 * the CSV files of a folder into named texts, has TableLoadWorker build a new set from them, and
 * ends in Finish, which installs the set or keeps the old one and records the outcome.
 * LoadProtoData and StaticLoadProtoData do this in one call, while StartLoad builds on the worker
 * and needs PollLoad to be called until the status leaves Pending. The accessors return references
 * into the current set, so callers should fetch them again after a successful load rather than
 * keep them.
 */
#include "data/DataManager.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "data/TableLoadWorker.h"
#include "engine/AssetBundles.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

// Everything below is touched on the main thread only; the worker builds its own set.
struct ManagerState {
    // Starts as an empty set, never null, so the accessors work before the first load and simply
    // find no rows.
    std::shared_ptr<const TableSet> current = std::make_shared<TableSet>();
    // Tells an empty starting set from a loaded one. It is never reset, so it stays true when a
    // later load fails and the earlier tables remain in use.
    bool hasData = false;
    LoadOutcome lastOutcome = LoadOutcome::Failure({}, 0, "No load has been run");
    LoadStatus status = LoadStatus::Failed;
    TableLoadWorker worker;
};

// A local static is built on first use, so code that runs during static initialisation can already
// reach it.
ManagerState& State() {
    static ManagerState state;
    return state;
}

// The one place where a load's result takes effect. On failure the set in the result is not
// touched and may be null, and the tables of the last good load stay current.
LoadOutcome Finish(TableLoadWorker::Result result) {
    ManagerState& s = State();
    if (result.outcome.ok) {
        s.current = std::move(result.set);
        s.hasData = true;
    } else {
        engine::Log::Error("Game data load failed: " + result.outcome.Describe());
    }
    s.lastOutcome = result.outcome;
    s.status = result.outcome.ok ? LoadStatus::Succeeded : LoadStatus::Failed;
    return s.lastOutcome;
}

// Builds a new table with copies of the matching rows, at the cost of a walk over the whole merged
// table per call.
template <typename Merged>
Table<Merged> RowsOfLevel(const Table<Merged>& merged, StageLevel level) {
    Table<Merged> rows;
    for (const auto& [id, row] : merged)
        if (row.Level == level) rows.Add(id, row);
    return rows;
}

// Upgrade rows are keyed by ID, not level, hence the scan. The pointer leads into the table
// itself, so it lasts no longer than the set, and it is null when no row has that level.
template <typename Row>
const UpgradeProto* FirstOfLevel(const Table<Row>& rows, int level) {
    for (const auto& [id, row] : rows)
        if (row.Level == level) return &row;
    return nullptr;
}

}  // namespace

const TableSet& DataManager::CurrentSet() { return *State().current; }

bool DataManager::HasData() { return State().hasData; }

// The accessor and the TableSet field share one name. Type must be the field's exact type, since a
// conversion would bind the returned reference to a temporary.
#define BRACKMOOR_TABLE_ACCESSOR(Type, Name) \
    const Type& DataManager::Name() { return CurrentSet().Name; }

BRACKMOOR_TABLE_ACCESSOR(GameSettingProto, GameSettings)
BRACKMOOR_TABLE_ACCESSOR(std::vector<std::string>, BadWords)
BRACKMOOR_TABLE_ACCESSOR(Table<MonsterProto>, Monsters)
BRACKMOOR_TABLE_ACCESSOR(Table<MonsterGroupProto>, MonsterGroups)
BRACKMOOR_TABLE_ACCESSOR(Table<ReverseMonsterGroupProto>, ReverseMonsterGroups)
BRACKMOOR_TABLE_ACCESSOR(Table<AnimalProto>, Animals)
BRACKMOOR_TABLE_ACCESSOR(Table<StatProto>, Stats)
BRACKMOOR_TABLE_ACCESSOR(Table<ItemProto>, Items)
BRACKMOOR_TABLE_ACCESSOR(Table<StoreProto>, Stores)
BRACKMOOR_TABLE_ACCESSOR(Table<SkillProto>, Skills)
BRACKMOOR_TABLE_ACCESSOR(Table<CharacterSkinProto>, CharacterSkins)
BRACKMOOR_TABLE_ACCESSOR(Table<RewardGroupProto>, RewardGroups)
BRACKMOOR_TABLE_ACCESSOR(Table<NormalUpgradeProto>, NormalUpgrades)
BRACKMOOR_TABLE_ACCESSOR(Table<RareUpgradeProto>, RareUpgrades)
BRACKMOOR_TABLE_ACCESSOR(Table<UniqueUpgradeProto>, UniqueUpgrades)
BRACKMOOR_TABLE_ACCESSOR(Table<LegnedUpgradeProto>, LegendUpgrades)
BRACKMOOR_TABLE_ACCESSOR(Table<DailyRewardProto>, DailyRewards)
BRACKMOOR_TABLE_ACCESSOR(Table<DailyQuestProto>, DailyQuests)
BRACKMOOR_TABLE_ACCESSOR(Table<ShamanPassProto>, ShamanPasses)
BRACKMOOR_TABLE_ACCESSOR(Table<InfiniteWaveProtoData>, InfiniteWaves)
BRACKMOOR_TABLE_ACCESSOR(Table<SynergyProto>, Synergies)
BRACKMOOR_TABLE_ACCESSOR(Table<HelpProto>, Helps)
BRACKMOOR_TABLE_ACCESSOR(Table<DailyDungeonProto>, DailyDungeons)
BRACKMOOR_TABLE_ACCESSOR(Table<AccrueProto>, Accrues)
BRACKMOOR_TABLE_ACCESSOR(Table<NoticeProto>, Notices)
BRACKMOOR_TABLE_ACCESSOR(Table<ShamanUpgradeProto>, ShamanUpgrades)
BRACKMOOR_TABLE_ACCESSOR(Table<ChestProto>, Chests)
BRACKMOOR_TABLE_ACCESSOR(Table<AchievementProto>, Achievements)
BRACKMOOR_TABLE_ACCESSOR(Table<BellStoreProto>, BellStores)
BRACKMOOR_TABLE_ACCESSOR(Table<MonsterPVPProto>, PVP_Monsters)
BRACKMOOR_TABLE_ACCESSOR(Table<MonsterGroupPVPProto>, PVP_MonsterGroups)
BRACKMOOR_TABLE_ACCESSOR(Table<StagePVPProto>, PVP_Stages)
BRACKMOOR_TABLE_ACCESSOR(Table<GrowQuestProto>, GrowQuests)
BRACKMOOR_TABLE_ACCESSOR(Table<GrowQuestSpecialProto>, GrowQuestSpeicals)
BRACKMOOR_TABLE_ACCESSOR(Table<SpecialDailyRewardProto>, SpecialDailyRewards)
BRACKMOOR_TABLE_ACCESSOR(Table<CemeteryProto>, Cemeteries)
BRACKMOOR_TABLE_ACCESSOR(Table<DesertProto>, Deserts)
BRACKMOOR_TABLE_ACCESSOR(Table<VolcanoProto>, Volcanoes)
BRACKMOOR_TABLE_ACCESSOR(Table<ReverseCemeteryProto>, ReverseCemeteries)
BRACKMOOR_TABLE_ACCESSOR(Table<ReverseDesertProto>, ReverseDeserts)
BRACKMOOR_TABLE_ACCESSOR(Table<ReverseVolcanoProto>, ReverseVolcanoes)
BRACKMOOR_TABLE_ACCESSOR(Table<UnitStatCurve>, MonsterStats)
BRACKMOOR_TABLE_ACCESSOR(Table<UnitStatCurve>, PVPMonsterStats)
BRACKMOOR_TABLE_ACCESSOR(Table<UnitStatCurve>, AnimalStats)
BRACKMOOR_TABLE_ACCESSOR(Table<std::vector<float>>, SkillStats)

const Table<StageProto>& DataManager::AllStages() { return CurrentSet().mStages; }
const Table<ReverseProto>& DataManager::AllReverses() { return CurrentSet().mReverses; }

// Returned by value, unlike the accessors above: the result stays valid after another load, but a
// caller in a loop should keep it rather than ask again.
Table<StageProto> DataManager::Stages(StageLevel level) { return RowsOfLevel(CurrentSet().mStages, level); }
Table<ReverseProto> DataManager::Reverses(StageLevel level) { return RowsOfLevel(CurrentSet().mReverses, level); }

const UpgradeProto* DataManager::Upgrades(GradeType grade, int level) {
    const TableSet& s = CurrentSet();
    switch (grade) {
        case GradeType::Normal: return FirstOfLevel(s.NormalUpgrades, level);
        case GradeType::Rare: return FirstOfLevel(s.RareUpgrades, level);
        case GradeType::Unique: return FirstOfLevel(s.UniqueUpgrades, level);
        case GradeType::Legend: return FirstOfLevel(s.LegendUpgrades, level);
    }
    // Reached only for a grade outside the four; a known grade without the level gives null from
    // FirstOfLevel.
    return nullptr;
}

LoadOutcome DataManager::LoadDataAssets(const std::filesystem::path& folder, DataAssets& assets) {
    namespace fs = std::filesystem;
    // Texts from an earlier call must not mix with this folder's. After a failure the map may hold
    // the files read so far, so use it only on success.
    assets.clear();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return LoadOutcome::Failure({}, 0, "Cannot read the data folder " + folder.string() + ": " + ec.message());
    for (const fs::directory_entry& entry : it) {
        // Only the folder itself is searched, not its subfolders. The extension is compared by
        // exact case, so "Skill.CSV" is passed over, as is an entry whose type cannot be
        // determined.
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".csv") continue;
        std::string name = entry.path().stem().string();
        auto read = engine::ReadFile(entry.path());
        if (!read) return LoadOutcome::Failure(name, 0, "Cannot read " + entry.path().string());
        std::string content = std::move(*read);
        // Left in place, the three bytes would become part of the first column's name in the
        // header.
        if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);  // byte-order mark of editors
        if (!assets.emplace(name, std::move(content)).second)
            return LoadOutcome::Failure(name, 0, "Two assets of the data bundle have this name");
    }
    return LoadOutcome::Success();
}

// Builds on the calling thread and returns once the new set is in place or the load has failed.
LoadOutcome DataManager::LoadProtoData(const DataAssets& assets) { return Finish(TableLoadWorker::Build(assets)); }

LoadOutcome DataManager::StaticLoadProtoData(const std::filesystem::path& folder) {
    DataAssets assets;
    LoadOutcome read = LoadDataAssets(folder, assets);
    // A folder that cannot be read still goes through Finish, so status and last outcome describe
    // this attempt. The null set is allowed because the outcome is not ok.
    if (!read.ok) return Finish({read, nullptr});
    return LoadProtoData(assets);
}

void DataManager::StartLoad(const std::filesystem::path& folder) {
    ManagerState& s = State();
    // A build still running is waited for, which can block the caller, and its result is thrown
    // away without reaching Finish.
    if (s.worker.Running()) {
        s.worker.Wait();
        s.worker.Take();  // superseded by this load
    }
    // The files are read here on the calling thread; only the building of tables moves to the
    // worker, which takes the texts over.
    DataAssets assets;
    LoadOutcome read = LoadDataAssets(folder, assets);
    if (!read.ok) {
        Finish({read, nullptr});
        return;
    }
    s.status = LoadStatus::Pending;
    s.worker.Start(std::move(assets));
}

LoadStatus DataManager::PollLoad() {
    ManagerState& s = State();
    // Finish runs inside this call, so a background load swaps the tables only when polled, on the
    // polling thread. It also ends Pending, which keeps a later poll from taking the same result
    // twice.
    if (s.status == LoadStatus::Pending && s.worker.Finished()) Finish(s.worker.Take());
    return s.status;
}

// Refers to the stored outcome, which the next finished load overwrites; copy it to keep it.
const LoadOutcome& DataManager::LastOutcome() { return State().lastOutcome; }

// A cached copy of the bundle takes precedence over the one in the assets folder.
std::filesystem::path DataManager::DataFolder() {
    if (engine::AssetBundles::IsCached("GameDatas")) return std::filesystem::path(engine::AssetBundles::CacheFolder()) / "GameDatas";
    return std::filesystem::path(engine::Resources::AssetsFolder()) / "bundles" / "GameDatas";
}

engine::Coroutine DataManager::LoadProtoDataAsync() {
    // Ends an earlier waiting loop so that two do not poll the same load. A build it left running
    // is dealt with by StartLoad.
    StopAllCoroutines();
    return StartCoroutine(CoLoadProtoDataAsync(DataFolder()));
}

// The folder is taken by value because the coroutine outlives the caller's temporary path. If the
// files cannot be read, StartLoad has already set Failed and the loop ends without waiting a
// frame.
engine::Routine DataManager::CoLoadProtoDataAsync(std::filesystem::path folder) {
    StartLoad(folder);
    while (PollLoad() == LoadStatus::Pending) co_await engine::NextFrame();
    if (!LastOutcome().ok) engine::Log::Error("Game data load failed: " + LastOutcome().Describe());
}
