/*
 * Turns table rows and wave numbers into the levels, delays and indexes the spawning uses. The
 * level functions pick a list by difficulty and read it through one bounds-tolerant helper, while
 * the dungeon and versus functions are plain arithmetic. State is kept in two places only: the set
 * of warnings already logged, and the flag of the speed-up phase, which StartWave recomputes at
 * each wave and AfterSpawn can only raise.
 */
#include "battle/WaveRules.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Log.h"

namespace WaveRules {
namespace {

template <typename T>
T ReadOrLast(std::span<const T> values, int index, const std::string& what) {
    // A negative index is out of range too and ends at the last element: for three values, both 5
    // and -1 read values[2].
    if (index >= 0 && index < static_cast<int>(values.size())) return values[static_cast<std::size_t>(index)];
    WarnShortList(what);
    return values.empty() ? T{} : values.back();
}

}  // namespace

void WarnShortList(const std::string& what) {
    // Kept until the program ends, so a later battle does not repeat a warning. Group lists carry
    // the group's id in the name, so each group warns for itself.
    static std::set<std::string> warned;
    if (warned.insert(what).second)
        engine::Log::Warning("WaveRules: " + what + " is shorter than its ids; its last element is used");
}

int ElementOrLast(std::span<const int> values, int index, const std::string& what) {
    return ReadOrLast(values, index, what);
}

float ElementOrLast(std::span<const float> values, int index, const std::string& what) {
    return ReadOrLast(values, index, what);
}

int MonsterLevel(const MonsterGroupProto& group, StageLevel level, int index) {
    const std::string id = " of monster group " + std::to_string(group.ID);
    switch (level) {
        case StageLevel::Easy: return ElementOrLast(group.Easy_MonsterLevels, index, "Easy_MonsterLevels" + id);
        case StageLevel::Normal: return ElementOrLast(group.Normal_MonsterLevels, index, "Normal_MonsterLevels" + id);
        case StageLevel::Hard: return ElementOrLast(group.Hard_MonsterLevels, index, "Hard_MonsterLevels" + id);
    }
    return UNKNOWN_LEVEL;
}

int BossLevel(const MonsterGroupProto& group, StageLevel level) {
    switch (level) {
        case StageLevel::Easy: return group.Easy_BossLevel;
        case StageLevel::Normal: return group.Normal_BossLevel;
        case StageLevel::Hard: return group.Hard_BossLevel;
    }
    return UNKNOWN_LEVEL;
}

int ReverseMonsterLevel(const ReverseMonsterGroupProto& group, StageLevel level, int index) {
    const std::string id = " of reverse group " + std::to_string(group.ID);
    switch (level) {
        case StageLevel::Easy: return ElementOrLast(group.Easy_MonsterLevels, index, "Easy_MonsterLevels" + id);
        case StageLevel::Normal: return ElementOrLast(group.Normal_MonsterLevels, index, "Normal_MonsterLevels" + id);
        case StageLevel::Hard: return ElementOrLast(group.Hard_MonsterLevels, index, "Hard_MonsterLevels" + id);
    }
    return 0;
}

int ReverseBossLevel(const ReverseMonsterGroupProto& group, StageLevel level, int bossIndex, int monsterLevel) {
    const std::string id = " of reverse group " + std::to_string(group.ID);
    switch (level) {
        case StageLevel::Easy: return ElementOrLast(group.Easy_BossLevel, bossIndex, "Easy_BossLevel" + id);
        case StageLevel::Normal: return ElementOrLast(group.Normal_BossLevel, bossIndex, "Normal_BossLevel" + id);
        case StageLevel::Hard: return ElementOrLast(group.Hard_BossLevel, bossIndex, "Hard_BossLevel" + id);
    }
    return monsterLevel;
}

// With two bosses, wave 1 gives -1, wave 2 gives 0 and wave 3 gives 1. With one boss, each wave
// from the third on gives element 0; with three, waves 1 to 3 give 0 to 2.
int DailyDungeonBossElement(int bossCount, int wave) {
    switch (bossCount) {
        case 1: return wave >= 3 ? 0 : -1;
        case 2: return wave >= 2 ? std::abs(2 - wave) : -1;
        case 3: return wave - 1;
        default: return -1;
    }
}

bool SpeedUp::StartWave(int wave, int created, int totalMonsters) {
    // Read before the next line overwrites the flag: the call depends on the phase as the last
    // wave left it.
    bool call = !mActive && wave > 1;
    mActive = created >= totalMonsters / 2 || wave > 1;
    return call;
}

bool SpeedUp::AfterSpawn(int created, int totalMonsters) {
    // The half is an integer division, so 15 monsters begin the phase at the 7th spawn. Only an
    // exact match counts; a total already past half is picked up by the next StartWave.
    if (mActive || created != totalMonsters / 2) return false;
    mActive = true;
    return true;
}

int InfiniteIncreaseValue(int chapter, const std::vector<int>& values) {
    // Chapters 1 to 4 are used as the index itself, so chapter 1 reads the second element. Other
    // chapters ask for the last index directly and cause no warning unless the list is empty.
    int index = chapter >= 1 && chapter <= 4 ? chapter : static_cast<int>(values.size()) - 1;
    return ElementOrLast(values, index, "InfiniteWaveIncreaseValue");
}

float InfiniteCreateDelay(float groupDelay, const std::vector<float>& delays) {
    // The bounds are inclusive: 6 gives index 0, 4.5 gives 1, 1 gives 2 and 0.5 gives 3.
    int index = groupDelay >= 6 ? 0 : groupDelay >= 3 ? 1 : groupDelay >= 1 ? 2 : 3;
    return ElementOrLast(delays, index, "InfiniteWaveCreateDelayValue");
}

int PVPStageRowIndex(int wave) { return wave >= 1 && wave <= 3 ? wave - 1 : 3; }

int PVPWaveBonus(int wave) { return std::max(0, wave - 3); }

int PVPDeckBonus(int userMaxLevel, int enemyMaxLevel) {
    // A quarter of the sum, cut toward zero: levels 7 and 8 give 3.75, so 3.
    return static_cast<int>(std::trunc(static_cast<float>(userMaxLevel + enemyMaxLevel) * 0.25f));
}

}  // namespace WaveRules
