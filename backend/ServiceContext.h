// What the service wrappers (ads, analytics, attribution, notifications, purchases) use of the
// layers around them: the live local save records held by the game instance manager, the next
// battle's stage rows held above the backend, and the window layer's click blocker and notice
// popup. Start-up fills these. A wrapper that needs a save record or the next battle and finds
// none does nothing rather than guess (a guessed option could be the opposite of the player's
// setting) and logs that once; the click blocker and the notice fall back to the network
// manager's blocker and the global popup.
#pragma once
#include <functional>
#include <string>

class GameSaveData;
class OptionSaveData;
struct StageProto;

struct ServiceContext {
    // The live records, or null.
    static inline std::function<GameSaveData*()> GameSave;
    static inline std::function<OptionSaveData*()> Options;
    // The stage row of the next battle's record: the stage battle's (true) or the one the
    // reversed battle refers to (false); null when there is none.
    static inline std::function<const StageProto*(bool isStage)> NextBattleStage;
    static inline std::function<void(bool visible)> SetClickBlocker;
    // The global popup with one button, the back button allowed.
    static inline std::function<void(int titleId, const std::string& message, int buttonId)> ShowNotice;

    // The record through its hook; null (logged once per record and run) when there is none.
    // `user` names the service that asked, for the log.
    static GameSaveData* CurrentGameSave(const char* user);
    static OptionSaveData* CurrentOptions(const char* user);

    // ShowNotice when set, else the global popup when it exists.
    static void Notice(int titleId, const std::string& message, int buttonId);

    // SetClickBlocker when set, else the network manager's blocker.
    static void ShowClickBlocker();
    static void HideClickBlocker();
    static void Reset();
};
