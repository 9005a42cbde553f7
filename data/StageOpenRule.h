// The rules by which a player's progress opens stages, shared by the lobby (which refuses a start
// with a toast) and the backend (which refuses the start call): the current stage of a
// difficulty, and whether a difficulty is open yet for a stage row's chapter. Both sides reduce
// their own progress records to `Record`s first:
//
//   auto furthest = StageOpenRule::Furthest(recordsOfTheLevelBelow);
//   if (!StageOpenRule::IsLevelOpen(row, furthest).open) ...refuse...
//
// A record is one played (or, after a clear, the next) row of a difficulty: its row id, stage
// number and best stars.
#pragma once
#include <optional>
#include <vector>

#include "data/StageRows.h"
#include "data/TableEnums.h"

namespace StageOpenRule {

inline constexpr int LAST_CHAPTER_PAST_STAGE = 150;
inline constexpr int REQUIRE_CLEAR_EASY_CHAPTER = 10037;
inline constexpr int REQUIRE_CLEAR_NORMAL_CHAPTER = 10066;

struct Record {
    int rowId = 0;
    int stageNum = 0;
    int starCount = 0;
};

// The furthest of one difficulty's records: the highest stage number, the higher row id among
// equal numbers (the last in stage order). None for no records.
std::optional<Record> Furthest(const std::vector<Record>& records);

// The current stage number of a difficulty from its furthest record: 1 without one; the last
// stage row's number when the table has fewer rows than the record's number (every stage
// cleared); else the number of the record's row.
int CurrentStage(const std::optional<Record>& furthest, StageLevel level);
// The same over the reverse table: the stage number of the stage row the reverse row is played on.
int CurrentReverseStage(const std::optional<Record>& furthest, StageLevel level);

struct LevelOpening {
    bool open = true;
    int toast = 0;      // the string id that tells why not, formatted with the row's chapter
};
// The difficulty below Normal is Easy, below Hard Normal; Easy (and any other) is always open.
// A closed difficulty opens when the furthest record of the difficulty below (from the reverse
// records for a reverse row) is on a stage number past 150, or lies on an Easy row of chapter 6 or
// later with stars, or on a row of that difficulty whose chapter is beyond the row's.
LevelOpening IsLevelOpen(const StageProto& proto, const std::optional<Record>& furthestBelow);
// The difficulty whose records open `level`; none for Easy.
std::optional<StageLevel> LevelBelow(StageLevel level);

}  // namespace StageOpenRule
