// The "TitleScene" builder: the title root panel with its background, status and version lines,
// progress bar and leaf effect, laid out at 720x1280.
#pragma once

namespace engine {
class SceneManager;
}

namespace TitleScene {

inline constexpr const char* NAME = "TitleScene";
inline constexpr int SORT_ORDER = 0;

void Build();
void Register(engine::SceneManager& scenes);

}  // namespace TitleScene
