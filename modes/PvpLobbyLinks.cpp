/*
 * Opens the lobby's neighbouring windows through the window registry, which is looked up again on
 * each call.
 */
#include "modes/PvpLobbyLinks.h"

#include "cards/CardStandIns.h"
#include "lobby/MainWindowLinker.h"
#include "lobby/PopupHelp.h"
#include "store/StoreStandIns.h"

namespace PvpLobbyLinks {

namespace {
MainWindowLinker* Linker() { return MainWindowLinker::Instance.Get(); }
}  // namespace

// Null comes back when the registry or the popup is missing, so the caller must test the result
// before awaiting it; the next two functions work the same way.
std::shared_ptr<WindowResult<>> OpenDeckSetting() {
    auto* popup = Linker() ? Linker()->PopupPVPDeckSetting() : nullptr;
    return popup ? popup->OpenPopup() : nullptr;
}

std::shared_ptr<WindowResult<>> OpenBellStore() {
    auto* popup = Linker() ? Linker()->PopupBellStore() : nullptr;
    return popup ? popup->OpenPopup() : nullptr;
}

std::shared_ptr<WindowResult<>> OpenTicketRecharge() {
    auto* popup = Linker() ? Linker()->PopupPVPTicketRecharge() : nullptr;
    return popup ? popup->OpenPopup() : nullptr;
}

// Hands back no result, so a caller cannot wait for the help to close.
void OpenHelp(bool isFirst) {
    if (auto* popup = Linker() ? Linker()->PopupHelp() : nullptr) popup->OpenPopup(HelpType::PVP, isFirst);
}

}  // namespace PvpLobbyLinks
