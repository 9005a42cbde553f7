// What the game instance manager needs from the layers above it (the platform layer, the network
// and the player model in backend/, the battle units), set by those layers when the game starts.
// An unset hook is skipped, so the manager runs in tests without any of them.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "framework/SupportedLanguage.h"

// The answer of one title-data read, awaited by the maintenance poll.
class TitleDataCall : public engine::YieldInstruction {
public:
    bool IsDone = false;
    bool IsSucceeded = false;
    // None when the answer held no data dictionary.
    std::optional<std::map<std::string, std::string>> Data;

    void Finish(bool succeeded, std::optional<std::map<std::string, std::string>> data = std::nullopt) {
        IsSucceeded = succeeded;
        Data = std::move(data);
        IsDone = true;
    }
    bool KeepWaiting() const override { return !IsDone; }
};

struct GameInstanceHooks {
    // Adds the platform layer's component to the manager's object.
    static inline std::function<void(engine::GameObject& managerObject)> AddPlatform;
    // Starts the platform layer's initialisation; the start-up sequence waits for the handle.
    static inline std::function<engine::Coroutine()> InitializePlatform;
    // The language a first run starts in (the platform's answer).
    static inline std::function<SupportedLanguage()> InitialLanguage;
    // The backend's title data for these keys, without the click blocker.
    static inline std::function<std::shared_ptr<TitleDataCall>(const std::vector<std::string>& keys)> GetTitleData;
    // Whether the player is a tester (testers play through maintenance).
    static inline std::function<bool()> IsTester;
    // Run at every asynchronous scene change, before the old scene's assets are unloaded
    // (pools of scene objects that must not be handed out again).
    static inline std::vector<std::function<void()>> SceneChangeResets;

    static void Reset() {
        AddPlatform = nullptr;
        InitializePlatform = nullptr;
        InitialLanguage = nullptr;
        GetTitleData = nullptr;
        IsTester = nullptr;
        SceneChangeResets.clear();
    }
};
