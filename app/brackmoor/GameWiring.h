// Connects the layers' hooks at start-up: the title's battle record and its backend calls, the
// platform layer, the maintenance poll's title data, the shaman pool's reset at scene changes and
// the rest of what the lower layers ask of the higher ones.
#pragma once
#include <string>

// `dataDir` keeps this install's device identifier.
void WireGame(const std::string& dataDir);
// The network and platform hooks (NetworkWiring.cpp).
void WireNetworkHooks();
// What the service wrappers and the player model ask of the save records, the next battle, the
// string tables and the global popups (ServiceWiring.cpp).
void WireServices();
