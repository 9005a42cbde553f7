// Rows of growth outside battle: card upgrades, synergies, shaman upgrades and skins.
#pragma once
#include <string>
#include <vector>

#include "data/ListCell.h"
#include "data/TableEnums.h"

// The cost of reaching Level; one table per grade.
struct UpgradeProto {
    int ID = 0;
    int Level = 0;
    int NeedGold = 0;
    int NeedCardCount = 0;
    int GetExp = 0;
};
struct NormalUpgradeProto : UpgradeProto {};
struct RareUpgradeProto : UpgradeProto {};
struct UniqueUpgradeProto : UpgradeProto {};
struct LegnedUpgradeProto : UpgradeProto {};

struct SynergyProto {
    int ID = 0;
    int Name = 0;
    std::string IconName;
    ListCell<int> Desc;
    ListCell<int> CardIDs;
    SynergyBuffType BuffType1 = SynergyBuffType::None;
    ListCell<float> BuffValues1;
    SynergyBuffType BuffType2 = SynergyBuffType::None;
    ListCell<float> BuffValues2;

    // Run-time tier, set by whoever shows or applies the synergy; not a column.
    mutable int CurrentBuffIndex = 0;

    float BuffValue1() const;
    float BuffValue2() const;
};

struct ShamanUpgradeProto {
    int ID = 0;
    int Level = 0;
    int BuffHp = 0;
    float BuffAttacker = 0;
    float BuffTancker = 0;
    float BuffHelper = 0;
    int NeedBead = 0;
};

struct CharacterSkinProto {
    int ID = 0;
    std::string ResourcesName;
    ::SkinBuffType SkinBuffType = ::SkinBuffType::NONE;
    float Value = 0;
    DisplayType DisPlayType = DisplayType::Show;
    int NoHaveDesc = 0;
};
