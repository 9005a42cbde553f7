/*
 * Connects the hooks that the battle and the player model call to the windows and panels that
 * answer them. Registration makes the templates known, and wiring stores small functions in static
 * hooks. Those functions look up the window registry or the root panel at the time of each call,
 * so wiring can run before either exists.
 */
#include "BattleScreenWiring.h"

#include "backend/PlayerModelServices.h"
#include "battle/BattleHooks.h"
#include "battle_screens/BattlePopupTemplates.h"
#include "battle_screens/BattleRootPanel.h"
#include "battle_screens/BattleScreenHooks.h"
#include "battle_screens/BattleScreenTemplates.h"
#include "battle_screens/BattleWindowLinker.h"
#include "cards/slot/CardSlotTemplate.h"
#include "lobby/LobbyHooks.h"
#include "store/StoreStandIns.h"

namespace {
// Returns what the window's own open call returns, or null when there is no registry or it has no
// such window. The window type is deduced from the getter, so each hook names only the getter and
// how to open it.
template <typename Window, typename Open>
BattleScreenHooks::Result OpenFrom(Window* (BattleWindowLinker::*getter)(), Open open) {
    auto* registry = BattleWindowLinker::Instance.Get();
    Window* window = registry ? (registry->*getter)() : nullptr;
    return window ? open(*window) : nullptr;
}
}  // namespace

void RegisterBattleScreenTemplates() {
    CardSlotTemplate::Register();
    RegisterBattlePopupTemplates();
    BattleScreenTemplates::Register();
}

void WireBattleScreens() {
    using W = BattleWindowLinker;
    BattleHooks::IsPausePopupShowing = [] { return BattleWindowLinker::IsPausePopupShowing(); };
    BattleHooks::UpdateCreateTile = [](engine::Vector3 position) {
        // With no battle panel alive the position is simply dropped.
        if (auto* panel = BattleRootPanel::Instance.Get()) panel->UpdateCreateTile(position);
    };
    BattleHooks::RecallCreateTile = [](engine::Vector3 position) {
        if (auto* panel = BattleRootPanel::Instance.Get()) panel->RecallCreateTile(position);
    };
    BattleScreenHooks::OpenChestReveal = [](const ChestData& chest) {
        // Capturing the chest by reference is enough, because OpenFrom runs the function before it
        // returns.
        return OpenFrom(&W::PopupGotcha, [&chest](PopupGotcha& w) { return w.OpenPopup(chest); });
    };
    BattleScreenHooks::OpenHiddenFailStore = [](bool isStage) {
        return OpenFrom(&W::PopupHiddenFailStore, [isStage](PopupHiddenFailStore& w) { return w.OpenPopup(isStage); });
    };
    BattleScreenHooks::OpenHeartRecharge = [] {
        return OpenFrom(&W::PopupHeartRecharge, [](PopupHeartRecharge& w) { return w.OpenPopup(); });
    };
    // The heart recharge of the lobby in "MainScene", the battle's elsewhere.
    PlayerModelServices::OpenHeartRechargePopup = [](bool inLobby) {
        // The battle branch goes through the hook set above, so a later replacement of that hook
        // applies here too; if it is empty nothing opens.
        if (inLobby) LobbyHooks::Call(LobbyHooks::OpenHeartRecharge, "OpenHeartRecharge");
        else if (BattleScreenHooks::OpenHeartRecharge) BattleScreenHooks::OpenHeartRecharge();
    };
}
