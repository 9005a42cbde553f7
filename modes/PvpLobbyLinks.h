// The windows of other folders that the versus lobby opens (the deck editor, the bell store,
// the ticket refill, the help), each opened through the lobby's registry; null when the window
// could not be made. Kept apart so the lobby names those windows' headers in one place.
#pragma once
#include <memory>

#include "framework/WindowResult.h"

namespace PvpLobbyLinks {

std::shared_ptr<WindowResult<>> OpenDeckSetting();
std::shared_ptr<WindowResult<>> OpenBellStore();
std::shared_ptr<WindowResult<>> OpenTicketRecharge();
void OpenHelp(bool isFirst);

}  // namespace PvpLobbyLinks
