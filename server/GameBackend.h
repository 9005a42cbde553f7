// The backend as the game runs it, in-process or behind brackmoor-server: the static tables
// loaded from the assets, the title configuration, and every cloud function registered.
#pragma once
#include <memory>
#include <string>

#include "server/BackendServer.h"

namespace server {

// The tables come from <assetsDir>/bundles/GameDatas unless they are loaded already; the title
// configuration from <assetsDir>/backend/title.json when present. Null, with `error`, when the
// tables or the configuration cannot be read.
std::unique_ptr<BackendServer> CreateGameBackend(BackendOptions options, const std::string& assetsDir, std::string& error);

// Every cloud function of the game, on a backend made some other way (tests).
void RegisterGameFunctions(BackendServer& backend);

}  // namespace server
