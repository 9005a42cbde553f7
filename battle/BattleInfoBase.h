// The record of the next battle: its mode, the rows it plays, the deck the player brings, how many
// tiles the player may build, the synergies and pre-battle items in force and, for a continued
// stage, the snapshot to restore. The lobby (or the title, for the first tutorial battle) builds
// one and hands it to the game instance manager, which keeps it across the change to the battle
// scene; everything in the battle reads its parameters from it. One subclass per mode: the stage
// record is here, the other four in ModeBattleInfos.h.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "backend/CardData.h"
#include "data/GrowthRows.h"
#include "data/StageRows.h"
#include "data/StoreRows.h"
#include "engine/Enum.h"
#include "engine/Vector.h"

enum class StageType { None = 0, Stage = 1, InfiniteWave = 2, Reverse = 3, DailyDungeon = 4, PVP = 5 };
BRACKMOOR_ENUM(StageType, None, Stage, InfiniteWave, Reverse, DailyDungeon, PVP)

// Where a lost battle sends the player.
enum class FailMoveType { Main = 0, Deck = 1, Ads = 2 };

struct TileColor {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const TileColor&) const = default;
};
inline constexpr TileColor TILE_COLOR_GREEN{2, 223, 194, 255};
inline constexpr TileColor TILE_COLOR_SAND{34, 139, 145, 255};
// The build-tile tint of a stage's chapter (also used for reverse rows, whose chapters 6 and later
// would otherwise stay untinted); all zero for chapters without one.
TileColor StageTileColor(Chapter chapter);

// The buff tier of a synergy for an owner whose weakest card of the synergy has `minLevel`: the
// tier whose threshold of SynergyLevelConditions that level has reached, the last tier once the
// threshold is not below the card level cap; tier 0 below the first threshold. The synergy screens
// use the same rule.
int SynergyBuffIndex(int minLevel, const std::vector<int>& conditions, int cardMaxLevel);
// The buff tier of a synergy row for an owner of `cards` (by its weakest member, the settings'
// SynergyLevelConditions and CardMaxLevel); 0 when the owner lacks a member.
int SynergyTier(const SynergyProto& row, const std::map<int, CardData>& cards);

// The synergy rows whose cards are all in `deck` and all held in `cards`, in table order, each a
// copy carrying its buff tier for that owner (so the player's and an opponent's tiers of one row
// never overwrite each other).
std::vector<SynergyProto> ChooseSynergies(const std::vector<int>& deck, const std::map<int, CardData>& cards);

class BattleInfoBase {
public:
    // The base part of every record: the deck last selected in the lobby and its synergies.
    BattleInfoBase();
    virtual ~BattleInfoBase() = default;

    StageType Type = StageType::None;
    std::vector<int> SettingTeam;
    int Id = 0;
    int SummonCount = 0;
    TileColor CreateTileColor;
    // Copies, not pointers into the tables: a reload (the title after a long absence) frees the
    // rows while the record lives on.
    std::vector<SynergyProto> ApplySynergies;
    std::vector<ItemProto> ApplyItems;
    bool GoToStore = false;
    bool IsContinueGame = false;

    void SetupItems(const ItemProto& item) { ApplyItems.push_back(item); }
    // Whether the game instance manager's next battle holds an item of that type, and the first
    // such item (null when none).
    static bool IsCheckStageItems(ItemType type);
    static const ItemProto* GetStageItems(ItemType type);
    // Removes the first item of that type from this record; nothing when there is none.
    void RemoveItem(ItemType type);

protected:
    // Replaces SettingTeam and the synergies chosen for it.
    void SetTeam(std::vector<int> team);
};

// A stage battle's state when the player accepted a continue; the scene is loaded again with the
// same record and resumes at CurrentWave.
class ContinueInfo {
public:
    ContinueInfo() = default;

    int CurrentWave = 0;
    // Board position of every animal -> its card id, in the order the animals were alive.
    std::vector<std::pair<engine::Vector3, int>> AnimalInfo;
    int AttackerUpgradeLevel = 0;
    int HelperUpgradeLevel = 0;
    int TankerUpgradeLevel = 0;
    bool IsSetting = false;
};

class StageBattleInfo : public BattleInfoBase {
public:
    explicit StageBattleInfo(const StageProto& stage);

    std::shared_ptr<const StageProto> StageData;  // a copy of the row (see ApplySynergies)
    int MaxMonsterCount = 0;
    std::shared_ptr<::ContinueInfo> ContinueInfo;
    ::FailMoveType FailMoveType = ::FailMoveType::Main;

    // The group row of a wave (1-3): element wave - 1 of the stage's MonsterGroupID; null outside
    // the list or when the table lacks the row.
    const MonsterGroupProto* MonsterGroup(int wave) const;
    // Prepares the record for the reload after a continue at `currentWave`: the monsters of that
    // wave and the later ones, the stage's full tile allowance.
    void InitForContinue(int currentWave);
    // The same at the running battle's current wave.
    void InitForContinue();
};
