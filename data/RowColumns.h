// The column list of every row type (defined in RowColumns.cpp).
#pragma once
#include "data/GameSettingProto.h"
#include "data/GrowthRows.h"
#include "data/QuestRows.h"
#include "data/RowBinding.h"
#include "data/StageRows.h"
#include "data/StoreRows.h"
#include "data/UnitRows.h"

// One line of the key/value settings table (views into its text).
struct GameSetting {
    // A view doesn't keep its text alive, so the settings text must outlive the row and stay
    // unmoved. It also has no guaranteed terminating zero: use its length rather than passing
    // data() to a C string function.
    std::string_view key;
    // Stays as text whatever the setting means, so code that wants a number has to parse it, and
    // the lifetime rule of the key applies here too.
    std::string_view Value;
};

// The first argument is the row type, the second the type whose column list it uses. Most lines
// give the same name twice. Where they differ, several row types share one list: CemeteryProto,
// DesertProto and VolcanoProto are read with the columns of StageProto, from which they derive
// without adding a field. A new row type needs its own line here, and a type with fields of its
// own needs its own list.
BRACKMOOR_ROW_TRAITS(GameSetting, GameSetting)
BRACKMOOR_ROW_TRAITS(GameSettingProto, GameSettingProto)
BRACKMOOR_ROW_TRAITS(AnimalProto, AnimalProto)
BRACKMOOR_ROW_TRAITS(MonsterProto, MonsterProto)
BRACKMOOR_ROW_TRAITS(MonsterPVPProto, MonsterProto)
BRACKMOOR_ROW_TRAITS(SkillProto, SkillProto)
BRACKMOOR_ROW_TRAITS(StatProto, StatProto)
BRACKMOOR_ROW_TRAITS(StageProto, StageProto)
BRACKMOOR_ROW_TRAITS(CemeteryProto, StageProto)
BRACKMOOR_ROW_TRAITS(DesertProto, StageProto)
BRACKMOOR_ROW_TRAITS(VolcanoProto, StageProto)
BRACKMOOR_ROW_TRAITS(ReverseProto, ReverseProto)
BRACKMOOR_ROW_TRAITS(ReverseCemeteryProto, ReverseProto)
BRACKMOOR_ROW_TRAITS(ReverseDesertProto, ReverseProto)
BRACKMOOR_ROW_TRAITS(ReverseVolcanoProto, ReverseProto)
BRACKMOOR_ROW_TRAITS(MonsterGroupProto, MonsterGroupProto)
BRACKMOOR_ROW_TRAITS(ReverseMonsterGroupProto, ReverseMonsterGroupProto)
BRACKMOOR_ROW_TRAITS(MonsterGroupPVPProto, MonsterGroupPVPProto)
BRACKMOOR_ROW_TRAITS(StagePVPProto, StagePVPProto)
BRACKMOOR_ROW_TRAITS(DailyDungeonProto, DailyDungeonProto)
BRACKMOOR_ROW_TRAITS(InfiniteWaveProtoData, InfiniteWaveProtoData)
BRACKMOOR_ROW_TRAITS(UpgradeProto, UpgradeProto)
BRACKMOOR_ROW_TRAITS(NormalUpgradeProto, UpgradeProto)
BRACKMOOR_ROW_TRAITS(RareUpgradeProto, UpgradeProto)
BRACKMOOR_ROW_TRAITS(UniqueUpgradeProto, UpgradeProto)
BRACKMOOR_ROW_TRAITS(LegnedUpgradeProto, UpgradeProto)
BRACKMOOR_ROW_TRAITS(SynergyProto, SynergyProto)
BRACKMOOR_ROW_TRAITS(ShamanUpgradeProto, ShamanUpgradeProto)
BRACKMOOR_ROW_TRAITS(CharacterSkinProto, CharacterSkinProto)
BRACKMOOR_ROW_TRAITS(StoreProto, StoreProto)
BRACKMOOR_ROW_TRAITS(ChestProto, ChestProto)
BRACKMOOR_ROW_TRAITS(BellStoreProto, BellStoreProto)
BRACKMOOR_ROW_TRAITS(AccrueProto, AccrueProto)
BRACKMOOR_ROW_TRAITS(ItemProto, ItemProto)
BRACKMOOR_ROW_TRAITS(RewardGroupProto, RewardGroupProto)
BRACKMOOR_ROW_TRAITS(DailyQuestProto, DailyQuestProto)
BRACKMOOR_ROW_TRAITS(GrowQuestProto, GrowQuestProto)
BRACKMOOR_ROW_TRAITS(GrowQuestSpecialProto, GrowQuestSpecialProto)
BRACKMOOR_ROW_TRAITS(AchievementProto, AchievementProto)
BRACKMOOR_ROW_TRAITS(DailyRewardProto, DailyRewardProto)
BRACKMOOR_ROW_TRAITS(SpecialDailyRewardProto, DailyRewardProto)
BRACKMOOR_ROW_TRAITS(ShamanPassProto, ShamanPassProto)
BRACKMOOR_ROW_TRAITS(HelpProto, HelpProto)
BRACKMOOR_ROW_TRAITS(NoticeProto, NoticeProto)
