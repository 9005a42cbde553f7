// The lobby's part of the start-up: the templates of the lobby and of the screens it opens, and
// the hooks through which the lobby reaches the card, store and mode screens.
#pragma once

void RegisterLobbyTemplates();
void WireLobbyHooks();
