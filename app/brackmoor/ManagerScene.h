// The game's scenes: "ManagerScene" with the long-lived managers under the one object that
// survives loads, the title, and the lobby and battle scenes (their root panels for now).
#pragma once

#include <memory>

namespace engine {
class SceneManager;
}
class Transport;

// `transport`: the backend the network manager talks to; null for the in-process one.
void RegisterGameScenes(engine::SceneManager& scenes, std::shared_ptr<Transport> transport);
