/*
 * Checks the formulas that turn table rows, the account's model and the next battle's record into
 * hit points, damage and monster records, for the player and for the opponent. The tests fill in
 * the shared model, usually hand a battle record to the game, then ask StatusHelper or
 * EnemyStatusHelper for a number. Expected values are mostly worked out from the loaded tables, so
 * they follow a change of the data. The helpers read shared state rather than taking it as
 * arguments, so the record must be set before the question is asked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BattleFixture.h"
#include "FlowFakes.h"
#include "battle/EnemyStatusHelper.h"
#include "battle/ModeBattleInfos.h"
#include "battle/StatusHelper.h"
#include "battle/UnitControls.h"
#include "data/DataManager.h"

namespace {

// The row is copied, so binding it to one card leaves the table alone. The tier counts from 0:
// tier 2 gives 15 and tier 3 gives 20.
SynergyProto HpSynergy(int card, int tier) {
    SynergyProto row = *DataManager::Synergies().Find(1);  // hp 5/10/15/20
    row.CardIDs = {card};
    row.CurrentBuffIndex = tier;
    return row;
}

}  // namespace

// Starts the tests at account level 1 and clears the static unit state on both sides, so that
// nothing one test registers is found by the next.
class StatusHelperTest : public BattleTest {
protected:
    StatusHelperTest() {
        UnitControls::Reset();
        model->Level = 1;  // account Hp 1000 in the sample rows
    }
    ~StatusHelperTest() override {
        UnitControls::Reset();
        BattleRosters::Reset();
    }
    const AnimalProto& Animal(int id) { return *DataManager::Animals().Find(id); }
    // Levels count from 1 and the list from 0, so level 3 reads hp[2]. A level below 1 must not be
    // passed.
    float TableHp(int id, int level) { return DataManager::AnimalStats().Find(id)->hp[static_cast<std::size_t>(level - 1)]; }
};

TEST_F(StatusHelperTest, LobbyStatsAreTheTableValueWithTheRoundedShamanPercent) {
    const AnimalProto& tanker = Animal(1000001);
    model->HasSkin[1] = {};
    EXPECT_FLOAT_EQ(StatusHelper::GetShamanUpgradeValues(ClassType::Tanker), 0);  // one skin, no upgrade
    EXPECT_FLOAT_EQ(StatusHelper::GetHpStats(tanker, 3, 0), TableHp(1000001, 3));
    model->HasSkin[2] = {};
    model->HasSkin[3] = {};
    model->ShamanUpgradeData.Tanker = 2;  // BuffTancker 2
    // Each skin after the first is worth one percent: three skins give 2, and the Tanker upgrade
    // adds its 2.
    EXPECT_FLOAT_EQ(StatusHelper::GetShamanUpgradeValues(ClassType::Tanker), 4);
    float hp = TableHp(1000001, 3);
    // Only the bonus is rounded, not the sum. With 110 hit points, 4 percent is 4.4, which becomes
    // 4 and makes 114.
    EXPECT_FLOAT_EQ(StatusHelper::GetHpStats(tanker, 3, 0), hp + static_cast<float>(std::nearbyint(hp * 4 / 100)));
}

TEST_F(StatusHelperTest, BattleStatsAddTheNextBattlesSynergiesAndUpgrades) {
    model->HasSkin[1] = {};
    auto info = std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001));
    info->ApplySynergies = {HpSynergy(1000001, 2)};
    game->SetBattleInfo(info);
    const AnimalProto& tanker = Animal(1000001);
    // The synergy's 15 points are added to the table value first, so the upgrade below is taken
    // from the larger sum.
    float s = TableHp(1000001, 1) + 15;
    EXPECT_FLOAT_EQ(StatusHelper::GetHpStats(tanker, 1, 0), s);
    // Each upgrade step adds 10 percent and the bonus is rounded down: for s = 115, three steps
    // give 34.5, so 34, and the result is 149.
    EXPECT_FLOAT_EQ(StatusHelper::GetHpStats(tanker, 1, 3), s + std::floor(s * 0.1f * 3));
    EXPECT_FLOAT_EQ(StatusHelper::GetBuffOnSynergy(SynergyBuffType::HpIncrease, 1000001), 15);
    EXPECT_FLOAT_EQ(StatusHelper::GetBuffOnSynergy(SynergyBuffType::HpIncrease, 1000002), 0);
    EXPECT_FLOAT_EQ(StatusHelper::GetBuffOnSynergy(SynergyBuffType::HpIncrease), 15);

    const SkillProto& skill = *DataManager::Skills().Find(1001);
    EXPECT_FLOAT_EQ(StatusHelper::GetDamageStats(skill, 2), DataManager::SkillStats().Find(1001)->at(1));

    // Synergies live in the battle record, so without one the same question answers 0.
    game->SetBattleInfo(nullptr);
    EXPECT_FLOAT_EQ(StatusHelper::GetBuffOnSynergy(SynergyBuffType::HpIncrease, 1000001), 0);
}

TEST_F(StatusHelperTest, ShamanHitPointsFromTheAccountLevelSkinsAndHeart) {
    EXPECT_EQ(StatusHelper::GetShamanHpStats(), 1000);  // no skin at all: the account's Hp
    model->HasSkin[1] = {};
    model->HasSkin[2] = {};
    model->ShamanUpgradeData.Heart = 2;
    // The row is the skins after the first plus the Heart level: 1 + 2 = 3.
    EXPECT_EQ(StatusHelper::GetShamanHpStats(), 1000 + DataManager::ShamanUpgrades().Find(3)->BuffHp);
    model->ShamanUpgradeData.Heart = 500;
    int rows = static_cast<int>(DataManager::ShamanUpgrades().size());
    // A Heart level past the table is read at its last row. Looking that row up by the table's
    // size relies on ids running from 1 without gaps.
    EXPECT_EQ(StatusHelper::GetShamanHpStats(), 1000 + DataManager::ShamanUpgrades().Find(rows)->BuffHp);
}

TEST_F(StatusHelperTest, MonsterRecordsReadTheModesStatListsAndClampTheirLevel) {
    const MonsterProto& row = *DataManager::Monsters().Find(10101);
    game->SetBattleInfo(std::make_shared<StageBattleInfo>(*DataManager::AllStages().Find(1001)));
    MonsterData data = StatusHelper::GetMonsterApplyStats(row, 3, 1);
    const auto* lists = DataManager::MonsterStats().Find(10101);
    EXPECT_EQ(data.Level, 3);
    EXPECT_EQ(data.ProtoData.ID, 10101);
    EXPECT_FLOAT_EQ(data.MaxHp, lists->hp[2]);
    EXPECT_FLOAT_EQ(data.AttackDamage, lists->atk[2]);
    EXPECT_FLOAT_EQ(data.MoveSpeed, row.MoveSpeed);
    EXPECT_EQ(data.TargetCount, row.TargetCount);
    // Going from 1 to 2 in the last argument adds 0.2 to the speed and 1 adds nothing.
    EXPECT_FLOAT_EQ(StatusHelper::GetMonsterApplyStats(row, 3, 2).MoveSpeed, row.MoveSpeed + 0.2f);

    // A stage level outside the lists (an unknown difficulty) is read at the last level.
    EXPECT_FLOAT_EQ(StatusHelper::GetMonsterApplyStats(row, 2147483647, 1).MaxHp, lists->hp.back());
    // The lower end is held as well, since level 0 would otherwise point before the first entry.
    EXPECT_FLOAT_EQ(StatusHelper::GetMonsterApplyStats(row, 0, 1).MaxHp, lists->hp.front());

    EnemyUserData enemy;
    game->SetBattleInfo(std::make_shared<PVPBattleInfo>(enemy, std::vector<int>{}));
    // Taking the first row by position avoids tying the test to a particular id.
    const MonsterPVPProto& pvp = *DataManager::PVP_Monsters().Find(DataManager::PVP_Monsters().EntryAt(0).first);
    const auto* pvpLists = DataManager::PVPMonsterStats().Find(pvp.ID);
    EXPECT_FLOAT_EQ(StatusHelper::GetMonsterApplyStats(pvp, 2, 1).MaxHp, pvpLists->hp[1]);
    EXPECT_FLOAT_EQ(EnemyStatusHelper::GetMonsterApplyStats(pvp, 2, 1).MaxHp, pvpLists->hp[1]);
}

TEST_F(StatusHelperTest, IdenticalAnimalsOnTheBoardCutTheAttack) {
    const AnimalProto& row = Animal(2000001);
    EXPECT_FLOAT_EQ(StatusHelper::GetDamageOnDebuff(row), row.AttackDamage);  // no battle animal manager
    auto holder = engine::GameObject::Create("AnimalManager");
    auto* animals = holder->AddComponent<FakeAnimals>();
    // The one fake is registered in both roles the roster asks for.
    BattleRosters::SetAnimals(animals, animals);
    animals->same = 1;
    EXPECT_FLOAT_EQ(StatusHelper::GetDamageOnDebuff(row), row.AttackDamage);
    animals->same = 6;
    // Six of a kind halve the attack, rounded down: 25 would become 12. The opponent's helper
    // counts the same registered animals here.
    EXPECT_FLOAT_EQ(EnemyStatusHelper::GetDamageOnDebuff(row), std::floor(row.AttackDamage * 0.5f));
}

TEST_F(StatusHelperTest, TheOpponentsFormulasReadTheOpponentsRecord) {
    // The player gets one skin and another deck, so a formula reading the wrong record would give
    // a different number.
    model->HasSkin[1] = {};
    Hold(1000001, 30);
    Hold(3000001, 30);
    model->Decks[0] = {1000001, 3000001, 0, 0, 0};

    EnemyUserData enemy;
    enemy.Level = 2;
    for (int skin : {1, 2, 3, 4}) enemy.HasSkin[skin] = {};
    enemy.ShamanUpgradeData.Heart = 100;
    enemy.ShamanUpgradeData.Attacker = 1;
    // No synergy of the opponent's deck applies.
    auto versus = std::make_shared<PVPBattleInfo>(enemy, std::vector<int>{2000001, 0, 0, 0, 0});
    game->SetBattleInfo(versus);
    EXPECT_FLOAT_EQ(EnemyStatusHelper::GetBuffOnSynergy(SynergyBuffType::HpIncrease, 1000001), 0);
    EXPECT_FLOAT_EQ(EnemyStatusHelper::GetBuffOnSynergy(SynergyBuffType::HpIncrease), 0);
    // Four skins give 3, and the Attacker upgrade's own row is added to it.
    EXPECT_FLOAT_EQ(EnemyStatusHelper::GetShamanUpgradeValues(ClassType::Attacker),
                    3 + DataManager::ShamanUpgrades().Find(1)->BuffAttacker);
    int rows = static_cast<int>(DataManager::ShamanUpgrades().size());
    EXPECT_EQ(EnemyStatusHelper::GetShamanHpStats(),
              DataManager::Stats().Find(2)->Hp + DataManager::ShamanUpgrades().Find(rows)->BuffHp);

    // The game shares this record, so a change made after SetBattleInfo is still seen.
    versus->EnemyUserData.ApplySynergies = {HpSynergy(2000001, 3)};
    const AnimalProto& attacker = Animal(2000001);
    float s = TableHp(2000001, 1) + 20;
    float percent = 3 + DataManager::ShamanUpgrades().Find(1)->BuffAttacker;
    // The flat 20 goes in before the percentage, which is then taken from the sum and rounded on
    // its own.
    EXPECT_FLOAT_EQ(EnemyStatusHelper::GetHpStats(attacker, 1, 0), s + static_cast<float>(std::nearbyint(s * percent / 100)));
    // The player's own formulas are untouched by the opponent's record.
    EXPECT_FLOAT_EQ(StatusHelper::GetBuffOnSynergy(SynergyBuffType::HpIncrease, 2000001), 0);
}
