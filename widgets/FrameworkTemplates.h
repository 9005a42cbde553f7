// Registers the templates of the framework's long-lived windows and loading screens, for the
// game's start-up: the global popup, toast, slide notice, click blocker and the loading manager
// with its default loading screen.
#pragma once

namespace FrameworkTemplates {

inline constexpr const char* LOADING_MANAGER = "Prefab/UI/Global/LoadingManager";
inline constexpr int LOADING_SORT_ORDER = 1000;

}  // namespace FrameworkTemplates

void RegisterFrameworkTemplates();
