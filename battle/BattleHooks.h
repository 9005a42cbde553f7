// What the battle core needs from the layers above it (the battle screens and the units), set by
// those layers when the game starts (app/brackmoor). An unset hook answers as if nothing were
// there: no pause popup, no path finder, no screen to tell.
#pragma once
#include <functional>

#include "engine/GameObject.h"
#include "engine/Vector.h"

class GridPathFinder;

struct BattleHooks {
    // Whether the battle's pause popup is showing (board taps are ignored while it is).
    static inline std::function<bool()> IsPausePopupShowing;
    // Adds the player's-board path finder (MoveController) to an object that needs one.
    static inline std::function<GridPathFinder*(engine::GameObject& object)> AddPathFinder;
    // The battle screen hides the build tile at a position (an animal was built there) / recounts
    // its build tiles (an animal left that position).
    static inline std::function<void(engine::Vector3 position)> UpdateCreateTile;
    static inline std::function<void(engine::Vector3 position)> RecallCreateTile;

    static bool PausePopupShowing() { return IsPausePopupShowing && IsPausePopupShowing(); }

    static void Reset() {
        IsPausePopupShowing = nullptr;
        AddPathFinder = nullptr;
        UpdateCreateTile = nullptr;
        RecallCreateTile = nullptr;
    }
};
