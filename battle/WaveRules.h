// The numbers behind the battle flows' spawning, as pure functions of the rows: monster and boss
// levels by difficulty, the spawner's speed-up phase, which boss a daily-dungeon wave gets, which
// fixed cells of a reverse board take bosses, the endless mode's increase values and delays, and the
// versus waves' rows and level bonuses. The battle manager's routines call these; tests check them
// by tables.
//
// Short parallel lists (levels shorter than the ids, fewer delays than waves) are read at their last
// element, with one warning naming the list; an empty list reads 0.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "data/StageRows.h"
#include "data/TableEnums.h"

namespace WaveRules {

// The level lists' marker of a difficulty outside Easy, Normal and Hard: the stat read clamps it
// to the highest level the lists hold.
inline constexpr int UNKNOWN_LEVEL = 2147483647;

// Logs, once per `what`, that a list was read past its end.
void WarnShortList(const std::string& what);
// Element `index` of a list, else its last element (warned once per `what`), else 0.
int ElementOrLast(std::span<const int> values, int index, const std::string& what);
float ElementOrLast(std::span<const float> values, int index, const std::string& what);
// The same for rows: null only for an empty list.
template <typename Row>
const Row* RowOrLast(const std::vector<Row>& rows, int index, const std::string& what) {
    if (index >= 0 && index < static_cast<int>(rows.size())) return &rows[static_cast<std::size_t>(index)];
    WarnShortList(what);
    return rows.empty() ? nullptr : &rows.back();
}

// A stage group's level of the monster drawn at `index`, and of its boss, by difficulty.
int MonsterLevel(const MonsterGroupProto& group, StageLevel level, int index);
int BossLevel(const MonsterGroupProto& group, StageLevel level);
// A reverse group's level of the monster drawn at `index`; 0 for an unknown difficulty.
int ReverseMonsterLevel(const ReverseMonsterGroupProto& group, StageLevel level, int index);
// A reverse group's boss level at `bossIndex`; an unknown difficulty keeps `monsterLevel`.
int ReverseBossLevel(const ReverseMonsterGroupProto& group, StageLevel level, int bossIndex, int monsterLevel);

// Which of `cellCount` fixed cells (in order) take the `bossCount` bosses: the last ones.
inline bool IsBossCell(int cell, int cellCount, int bossCount) { return cell >= cellCount - bossCount; }

// The element of BossIds/BossLevels a daily-dungeon wave uses, by the number of boss ids; -1 when
// the wave has no boss.
int DailyDungeonBossElement(int bossCount, int wave);

// The spawner's speed-up phase (stage and tile dungeons): the phase begins at the start of wave 2 or
// on the spawn that reaches half of the battle's monsters, whichever comes first; spawn delays are
// halved from then on.
class SpeedUp {
public:
    // At a wave's start: true when the screen's speed-up is to be called (wave 2 or later, the
    // phase not begun); then the phase holds when half is reached or the wave is past the first.
    bool StartWave(int wave, int created, int totalMonsters);
    // After one spawn that brought the count to `created`: true when that spawn begins the phase.
    bool AfterSpawn(int created, int totalMonsters);
    bool Active() const { return mActive; }
    void Reset() { mActive = false; }

private:
    bool mActive = false;
};

// The endless mode's increase value of a chapter (1-4 by index, others the last element) and its
// spawn delay for a group's MonsterCreateDelay (four configured delays, longest first).
int InfiniteIncreaseValue(int chapter, const std::vector<int>& values);
float InfiniteCreateDelay(float groupDelay, const std::vector<float>& delays);

// A versus wave's stage row (0-2 for waves 1-3, then 3), its level bonus on monsters (from wave 4)
// and the bonus of both decks' strongest cards.
int PVPStageRowIndex(int wave);
int PVPWaveBonus(int wave);
int PVPDeckBonus(int userMaxLevel, int enemyMaxLevel);
// The player's gate wave for a versus wave: waves past 3 use the wave-3 cells.
inline int PVPUserGateWave(int wave) { return wave < 3 ? wave : 3; }

}  // namespace WaveRules
