// Templates of the framework's long-lived windows, laid out at 720x1280: the global popup, the
// toast, the slide notice and the click blocker. Each root carries its class name; controls carry
// the names of the fields that hold them.
#pragma once

namespace WindowTemplates {

inline constexpr const char* GLOBAL_POPUP = "Prefab/UI/Global/GlobalPopupManager";
inline constexpr const char* TOAST = "Prefab/UI/Global/ToastManager";
inline constexpr const char* SLIDE_MESSAGE = "Prefab/UI/Global/GlobalSlideManager";
inline constexpr const char* CLICK_BLOCKER = "Prefab/UI/Global/NetworkClickBlocker";

// Drawing order of the root canvases, the blocker above every message.
inline constexpr int POPUP_SORT_ORDER = 100;
inline constexpr int SLIDE_SORT_ORDER = 150;
inline constexpr int TOAST_SORT_ORDER = 200;
inline constexpr int CLICK_BLOCKER_SORT_ORDER = 300;

// Lengths of the authored animations.
inline constexpr float TOAST_SECONDS = 2.0f;  // real time, so a paused game's toast still goes
inline constexpr float SLIDE_SECONDS = 2.5f;  // game time, as the notice's display

void Register();

}  // namespace WindowTemplates
