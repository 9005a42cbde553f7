// The game's live local save records, for screens that change a saved choice. The game
// instance manager holds the records from start-up and sets these; it writes them to the
// store when the application loses focus or quits. A screen that finds no record (null, or the
// hook unset) changes nothing and logs an error.
#pragma once
#include <functional>

class GameSaveData;

namespace LiveSaveRecords {

inline std::function<GameSaveData*()> GameSave;

// The record, or null.
inline GameSaveData* CurrentGameSave() { return GameSave ? GameSave() : nullptr; }

}  // namespace LiveSaveRecords
