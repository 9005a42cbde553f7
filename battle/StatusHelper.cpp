/*
 * Works out hit points, damage and bonuses for both sides of a battle with one set of formulas.
 * Each public call first gathers a StatSide, from the user manager and next battle for the player
 * or from the versus record for the opponent, and hands it to a shared helper. The helper reads a
 * base value off the level lists in DataManager and lets StatFormulas add the bonuses. Nothing is
 * cached but the list of warnings already given, so a changed synergy or upgrade shows in the next
 * call.
 */
#include "battle/StatusHelper.h"

#include <set>
#include <string>
#include <utility>

#include "backend/PlayerRecords.h"
#include "backend/UserManager.h"
#include "battle/EnemyStatusHelper.h"
#include "battle/ModeBattleInfos.h"
#include "battle/UnitControls.h"
#include "data/DataManager.h"
#include "data/StatFormulas.h"
#include "engine/Log.h"
#include "framework/GameInstanceManager.h"

namespace {

// The record stays owned by the game manager; callers use the pointer within one call and do not
// keep it. Null when there is no manager or no next battle.
const BattleInfoBase* NextBattle() {
    auto* game = GameInstanceManager::Instance.Get();
    return game ? game->NextBattleInfo.get() : nullptr;
}

// What one side's formulas read: its applied synergies, skins, shaman upgrades and account level.
struct StatSide {
    const std::vector<SynergyProto>* synergies = nullptr;  // null: no next battle record
    int ownedSkins = 0;
    ShamanUpgradeData upgrades;
    const StatProto* account = nullptr;
};

// Upgrades are copied, but the synergies and account row are borrowed pointers, so a StatSide is
// built afresh for each call. Without a user manager it has no skins and no account row, which
// ShamanHp reports as an error.
StatSide PlayerSide() {
    StatSide side;
    if (const auto* next = NextBattle()) side.synergies = &next->ApplySynergies;
    if (const auto* model = UserManager::Instance.Get()) {
        side.ownedSkins = static_cast<int>(model->HasSkin.size());
        side.upgrades = model->ShamanUpgradeData;
        side.account = model->StatProto();
    }
    return side;
}

// Outside a versus battle the synergies stay null and the rest is read from an empty default
// record, so the opponent's formulas still run. The cast also gives null when there is no next
// battle at all.
StatSide OpponentSide() {
    StatSide side;
    static const EnemyUserData nobody;
    const auto* versus = dynamic_cast<const PVPBattleInfo*>(NextBattle());
    const EnemyUserData& enemy = versus ? versus->EnemyUserData : nobody;
    if (versus) side.synergies = &enemy.ApplySynergies;
    side.ownedSkins = static_cast<int>(enemy.HasSkin.size());
    side.upgrades = enemy.ShamanUpgradeData;
    side.account = enemy.StatProto();
    return side;
}

// Reads a level off a per-level list, warning once per list owner when it had to clamp.
float ReadLevel(const std::vector<float>& values, int level, const char* table, int id) {
    bool clamped = false;
    float value = StatFormulas::LevelValue(values, level, &clamped);
    static std::set<std::pair<std::string, int>> warned;
    // The key is the table and id, not the level: hp and atk lists of one animal warn separately,
    // but a second bad level on the same list is silent. `clamped` is tested first, so a good read
    // does not use up the warning.
    if (clamped && warned.insert({table, id}).second)
        engine::Log::Warning(std::string("StatusHelper: level ") + std::to_string(level) + " is outside the " + table +
                             " list of " + std::to_string(id) + "; the nearest level is used");
    return value;
}

float Synergy(const StatSide& side, SynergyBuffType type, int id) {
    // With no battle record there is no bonus, not an error, so stats can be read outside a
    // battle.
    if (!side.synergies) return 0;
    return StatFormulas::SynergyBonus(*side.synergies, type, id, DataManager::Animals().Find(id));
}

float ShamanPercent(const StatSide& side, ClassType type) {
    // A class other than these three reads as level 0; the owned skins still go into the formula.
    int level = type == ClassType::Tanker     ? side.upgrades.Tanker
                : type == ClassType::Attacker ? side.upgrades.Attacker
                : type == ClassType::Helper   ? side.upgrades.Helper
                                              : 0;
    return StatFormulas::ShamanUpgradePercent(side.ownedSkins, level, type, DataManager::ShamanUpgrades());
}

float AnimalStat(const StatSide& side, const AnimalProto& proto, int level, int upgradeLevel, bool hp) {
    const UnitStatCurve* curve = DataManager::AnimalStats().Find(proto.ID);
    if (!curve) engine::Log::Error("StatusHelper: no stat lists for animal " + std::to_string(proto.ID));
    // A missing curve is logged on each call and counts as a base of 0; the formula runs all the
    // same. `hp` picks both the list here and the matching synergy type below.
    float base = curve ? ReadLevel(hp ? curve->hp : curve->atk, level, hp ? "animal hp" : "animal atk", proto.ID) : 0;
    float synergy = Synergy(side, hp ? SynergyBuffType::HpIncrease : SynergyBuffType::DamageIncrease, proto.ID);
    return StatFormulas::AnimalStat(base, synergy, upgradeLevel, DataManager::GameSettings().BattleUpgradeValue,
                                    ShamanPercent(side, proto.ClassType));
}

float SkillDamage(const StatSide& side, const SkillProto& proto, int level) {
    const auto* curve = DataManager::SkillStats().Find(proto.ID);
    if (!curve) engine::Log::Error("StatusHelper: no stat list for skill " + std::to_string(proto.ID));
    float base = curve ? ReadLevel(*curve, level, "skill damage", proto.ID) : 0;
    // Skills take neither battle upgrades nor the shaman percentage: a base of 100 with a synergy
    // bonus of 20 gives 120.
    return base + Synergy(side, SynergyBuffType::DamageIncrease, proto.ID);
}

int ShamanHp(const StatSide& side) {
    // Without an account row the base is 0, and skins and the Heart upgrade are still applied to
    // it.
    int hp = side.account ? side.account->Hp : 0;
    if (!side.account) engine::Log::Error("StatusHelper: no account-level row for the shaman's hit points");
    return StatFormulas::ShamanHp(hp, side.ownedSkins, side.upgrades.Heart, DataManager::ShamanUpgrades());
}

MonsterData MonsterStats(const MonsterProto& proto, int level, int increaseValue, const Table<UnitStatCurve>& lists) {
    MonsterData data(proto, level);
    const UnitStatCurve* curve = lists.Find(proto.ID);
    if (!curve) engine::Log::Error("StatusHelper: no stat lists for monster " + std::to_string(proto.ID));
    // The increase value does not touch hit points or damage; those depend on the level and on the
    // lists the caller chose.
    data.MaxHp = curve ? ReadLevel(curve->hp, level, "monster hp", proto.ID) : 0;
    data.AttackDamage = curve ? ReadLevel(curve->atk, level, "monster atk", proto.ID) : 0;
    data.AttackRange = proto.AttackRange;
    data.TargetCount = proto.TargetCount;
    data.AttackDelay = proto.AttackDelay;
    // The speed step is flat and does not grow with the value: a row speed of 1.0 stays 1.0 for an
    // increase value of 1 and becomes 1.2 for 2 or 5 alike.
    data.MoveSpeed = increaseValue == 1 ? proto.MoveSpeed : proto.MoveSpeed + 0.2f;
    return data;
}

float DamageOnDebuff(const AnimalProto& data) {
    const AnimalControl* animals = UnitControls::Animals();
    // Without an animal control there is nothing to count, so the damage comes back unchanged.
    if (!animals) return data.AttackDamage;
    return StatFormulas::DamageOnDebuff(data.AttackDamage, animals->GetSameAnimalCount(data.ID));
}

}  // namespace

float StatusHelper::GetHpStats(const AnimalProto& proto, int level, int upgradeLevel) {
    return AnimalStat(PlayerSide(), proto, level, upgradeLevel, true);
}
float StatusHelper::GetDamageStats(const AnimalProto& proto, int level, int upgradeLevel) {
    return AnimalStat(PlayerSide(), proto, level, upgradeLevel, false);
}
float StatusHelper::GetDamageStats(const SkillProto& proto, int level) { return SkillDamage(PlayerSide(), proto, level); }
float StatusHelper::GetBuffOnSynergy(SynergyBuffType type, int id) { return Synergy(PlayerSide(), type, id); }
float StatusHelper::GetBuffOnSynergy(SynergyBuffType type) {
    StatSide side = PlayerSide();
    // This form does not go through Synergy, so it needs its own null check before the list is
    // read.
    return side.synergies ? StatFormulas::SynergyBonus(*side.synergies, type) : 0;
}
float StatusHelper::GetBattleUpgradeValue(float currentValue, int upgradeLevel) {
    return StatFormulas::BattleUpgradeValue(currentValue, upgradeLevel, DataManager::GameSettings().BattleUpgradeValue);
}
float StatusHelper::GetShamanUpgradeValues(ClassType type) { return ShamanPercent(PlayerSide(), type); }
int StatusHelper::GetShamanHpStats() { return ShamanHp(PlayerSide()); }
int StatusHelper::GetShamanHpStats(const StatProto& accountRow) {
    StatSide side = PlayerSide();
    // Only the account row is replaced; skins and upgrades remain the player's. The pointer to the
    // caller's row is dropped when this call returns.
    side.account = &accountRow;
    return ShamanHp(side);
}
MonsterData StatusHelper::GetMonsterApplyStats(const MonsterProto& proto, int level, int increaseValue) {
    const auto* next = NextBattle();
    // The battle type picks the lists, since versus monsters have their own; with no next battle
    // the ordinary lists are used.
    bool versus = next && next->Type == StageType::PVP;
    return MonsterStats(proto, level, increaseValue, versus ? DataManager::PVPMonsterStats() : DataManager::MonsterStats());
}
float StatusHelper::GetDamageOnDebuff(const AnimalProto& data) { return DamageOnDebuff(data); }
float StatusHelper::InternalGetIncreaseValue(float defaultValue, int level, float increaseValue) {
    return StatFormulas::InternalGetIncreaseValue(defaultValue, level, increaseValue);
}
float StatusHelper::InternalGetIncreaseValueWithOutFloor(float defaultValue, int level, float increaseValue) {
    return StatFormulas::InternalGetIncreaseValueWithOutFloor(defaultValue, level, increaseValue);
}

float EnemyStatusHelper::GetHpStats(const AnimalProto& proto, int level, int upgradeLevel) {
    // Same helper as the player's form with only the side swapped, so a change in AnimalStat moves
    // both sides' numbers.
    return AnimalStat(OpponentSide(), proto, level, upgradeLevel, true);
}
float EnemyStatusHelper::GetDamageStats(const AnimalProto& proto, int level, int upgradeLevel) {
    return AnimalStat(OpponentSide(), proto, level, upgradeLevel, false);
}
float EnemyStatusHelper::GetDamageStats(const SkillProto& proto, int level) {
    return SkillDamage(OpponentSide(), proto, level);
}
float EnemyStatusHelper::GetBuffOnSynergy(SynergyBuffType type, int id) { return Synergy(OpponentSide(), type, id); }
float EnemyStatusHelper::GetBuffOnSynergy(SynergyBuffType type) {
    StatSide side = OpponentSide();
    return side.synergies ? StatFormulas::SynergyBonus(*side.synergies, type) : 0;
}
float EnemyStatusHelper::GetBattleUpgradeValue(float currentValue, int upgradeLevel) {
    // The upgrade value is a game setting common to both sides, so no StatSide is needed.
    return StatusHelper::GetBattleUpgradeValue(currentValue, upgradeLevel);
}
float EnemyStatusHelper::GetShamanUpgradeValues(ClassType type) { return ShamanPercent(OpponentSide(), type); }
int EnemyStatusHelper::GetShamanHpStats() { return ShamanHp(OpponentSide()); }
MonsterData EnemyStatusHelper::GetMonsterApplyStats(const MonsterPVPProto& proto, int level, int increaseValue) {
    // The versus lists are used here whatever the next battle is, unlike the player's form, which
    // checks its type.
    return MonsterStats(proto, level, increaseValue, DataManager::PVPMonsterStats());
}
float EnemyStatusHelper::GetDamageOnDebuff(const AnimalProto& data) { return DamageOnDebuff(data); }
float EnemyStatusHelper::InternalGetIncreaseValue(float defaultValue, int level, float increaseValue) {
    return StatFormulas::InternalGetIncreaseValue(defaultValue, level, increaseValue);
}
float EnemyStatusHelper::InternalGetIncreaseValueWithOutFloor(float defaultValue, int level, float increaseValue) {
    return StatFormulas::InternalGetIncreaseValueWithOutFloor(defaultValue, level, increaseValue);
}
