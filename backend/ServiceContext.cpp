/*
 * Answers each request through a hook set at start-up and picks another route when the hook is
 * empty. Record lookups share one helper that returns null and warns once; the notice and the
 * click blocker turn to a singleton instead, and do nothing when that is absent too.
 */
#include "backend/ServiceContext.h"

#include "backend/NetworkManager.h"
#include "engine/Log.h"
#include "framework/GlobalPopupManager.h"
#include "framework/StringTable.h"

namespace {
bool sGameSaveMissingLogged = false;
bool sOptionsMissingLogged = false;

template <typename Record>
Record* Current(const std::function<Record*()>& hook, bool& logged, const char* record, const char* user) {
    // An unset hook and a hook that returns null end the same way; calling an empty std::function
    // would throw.
    Record* found = hook ? hook() : nullptr;
    if (!found && !logged) {
        logged = true;
        engine::Log::Warning(std::string(user) + ": no " + record + " is set up; the services that read it do nothing");
    }
    return found;
}
}  // namespace

GameSaveData* ServiceContext::CurrentGameSave(const char* user) {
    return Current(GameSave, sGameSaveMissingLogged, "game save record", user);
}

OptionSaveData* ServiceContext::CurrentOptions(const char* user) {
    return Current(Options, sOptionsMissingLogged, "option save record", user);
}

void ServiceContext::Notice(int titleId, const std::string& message, int buttonId) {
    if (ShowNotice) {
        ShowNotice(titleId, message, buttonId);
        return;
    }
    if (auto* popup = GlobalPopupManager::Instance.Get())
        popup->Open(StringTable::GetString(titleId), message, StringTable::GetString(buttonId), true);
}

void ServiceContext::ShowClickBlocker() {
    if (SetClickBlocker) SetClickBlocker(true);
    else if (auto* network = NetworkManager::Instance.Get()) network->SetBlock(true);
}

void ServiceContext::HideClickBlocker() {
    if (SetClickBlocker) SetClickBlocker(false);
    else if (auto* network = NetworkManager::Instance.Get()) network->SetBlock(false);
}

void ServiceContext::Reset() {
    GameSave = nullptr;
    Options = nullptr;
    NextBattleStage = nullptr;
    SetClickBlocker = nullptr;
    ShowNotice = nullptr;
    // The flags outlive the hooks, so without this a record missing after a reset would go
    // unreported if it had been reported before.
    sGameSaveMissingLogged = false;
    sOptionsMissingLogged = false;
}
