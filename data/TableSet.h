// Everything one load produces. A load builds a whole new set; the data manager swaps it
// in at once, so readers never see a half-built table.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "data/AssetRuns.h"
#include "data/GameSettingProto.h"
#include "data/GrowthRows.h"
#include "data/LoadOutcome.h"
#include "data/OrderedMap.h"
#include "data/QuestRows.h"
#include "data/StageRows.h"
#include "data/StoreRows.h"
#include "data/UnitRows.h"

template <typename Row>
using Table = OrderedMap<int, Row>;

// Per-level values of one unit: entry k is level k + 1.
struct UnitStatCurve {
    std::vector<float> hp;
    std::vector<float> atk;
};

struct TableSet {
    GameSettingProto GameSettings;
    std::vector<std::string> BadWords;
    Table<MonsterProto> Monsters;
    Table<MonsterGroupProto> MonsterGroups;
    Table<ReverseMonsterGroupProto> ReverseMonsterGroups;
    Table<AnimalProto> Animals;
    Table<StatProto> Stats;
    Table<ItemProto> Items;
    Table<StoreProto> Stores;
    Table<SkillProto> Skills;
    Table<CharacterSkinProto> CharacterSkins;
    Table<RewardGroupProto> RewardGroups;
    Table<NormalUpgradeProto> NormalUpgrades;
    Table<RareUpgradeProto> RareUpgrades;
    Table<UniqueUpgradeProto> UniqueUpgrades;
    Table<LegnedUpgradeProto> LegendUpgrades;
    Table<DailyRewardProto> DailyRewards;
    Table<DailyQuestProto> DailyQuests;
    Table<ShamanPassProto> ShamanPasses;
    Table<InfiniteWaveProtoData> InfiniteWaves;
    Table<SynergyProto> Synergies;
    Table<HelpProto> Helps;
    Table<DailyDungeonProto> DailyDungeons;
    Table<AccrueProto> Accrues;
    Table<NoticeProto> Notices;
    Table<ShamanUpgradeProto> ShamanUpgrades;
    Table<ChestProto> Chests;
    Table<AchievementProto> Achievements;
    Table<BellStoreProto> BellStores;
    Table<MonsterPVPProto> PVP_Monsters;
    Table<MonsterGroupPVPProto> PVP_MonsterGroups;
    Table<StagePVPProto> PVP_Stages;
    Table<GrowQuestProto> GrowQuests;
    Table<GrowQuestSpecialProto> GrowQuestSpeicals;
    Table<SpecialDailyRewardProto> SpecialDailyRewards;
    Table<CemeteryProto> Cemeteries;
    Table<DesertProto> Deserts;
    Table<VolcanoProto> Volcanoes;
    Table<ReverseCemeteryProto> ReverseCemeteries;
    Table<ReverseDesertProto> ReverseDeserts;
    Table<ReverseVolcanoProto> ReverseVolcanoes;

    // The three stage tables and the three reverse tables, merged in table then file order.
    Table<StageProto> mStages;
    Table<ReverseProto> mReverses;

    // Text line of each row of each keyed table, in the table's order (for messages).
    AssetRuns RowLines;
    // IDs of the rows a filtered table dropped (hidden animals and skins), in file order.
    AssetRuns HiddenIds;
    // Cells that bound with a warning (an enumeration value no member has), in load order.
    std::vector<LoadOutcome> Warnings;
    // SHA-256 (hex) of the texts the set was built from (TablesDigest.h).
    std::string Digest;

    Table<UnitStatCurve> MonsterStats;
    Table<UnitStatCurve> PVPMonsterStats;
    Table<UnitStatCurve> AnimalStats;
    Table<std::vector<float>> SkillStats;
};
