// The game's scenes: "ManagerScene" with the long-lived managers under the one object that
// survives loads, the title, and the lobby and battle scenes (their root panels for now).
#pragma once

namespace engine {
class SceneManager;
}

void RegisterGameScenes(engine::SceneManager& scenes);
