// How the title process reaches the popups that live in folders above it: the nickname popup
// (modes/) and the story popup (lobby/). Their folders set these at start-up, in their template
// registration; an unset hook means the popup is not part of this build.
#pragma once
#include <functional>
#include <memory>

#include "framework/WindowResult.h"

namespace TitlePopupHooks {

using OpenPopup = std::function<std::shared_ptr<WindowResult<>>()>;

// Opens the scene's nickname popup; done when it closes (after an accepted name in the title).
inline OpenPopup OpenNicknamePopup;
// Opens the scene's story popup and starts its animation; done when it closes.
inline OpenPopup OpenStoryPopup;

}  // namespace TitlePopupHooks
