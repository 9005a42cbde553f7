// What the service wrappers (ads, analytics, attribution, notifications, purchases) use of the
// layers around them: the local save records held by the game instance manager, the next
// battle's stage rows held above the backend, and the window layer's click blocker and notice
// popup. Start-up fills these; a wrapper finds a member unset and goes without it, except the
// click blocker and the notice, which fall back to the network manager's blocker and the
// global popup.
#pragma once
#include <functional>
#include <string>

class GameSaveData;
class OptionSaveData;
struct StageProto;

struct ServiceContext {
    static inline GameSaveData* GameSave = nullptr;
    static inline OptionSaveData* Options = nullptr;
    // The stage row of the next battle's record: the stage battle's (true) or the one the
    // reversed battle refers to (false); null when there is none.
    static inline std::function<const StageProto*(bool isStage)> NextBattleStage;
    static inline std::function<void(bool visible)> SetClickBlocker;
    // The global popup with one button, the back button allowed.
    static inline std::function<void(int titleId, const std::string& message, int buttonId)> ShowNotice;

    // ShowNotice when set, else the global popup when it exists.
    static void Notice(int titleId, const std::string& message, int buttonId);

    // SetClickBlocker when set, else the network manager's blocker.
    static void ShowClickBlocker();
    static void HideClickBlocker();
    static void Reset() {
        GameSave = nullptr;
        Options = nullptr;
        NextBattleStage = nullptr;
        SetClickBlocker = nullptr;
        ShowNotice = nullptr;
    }
};
