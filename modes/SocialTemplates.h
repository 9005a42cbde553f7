// Templates of the social popup, its two tabs and the friend row.
#pragma once

namespace SocialTemplates {
inline constexpr const char* POPUP_SOCIAL = "Prefab/UI/Main/PopupSocial";
inline constexpr const char* FRIEND_LIST_CELL = "Prefab/UI/Main/FriendListCell";
}  // namespace SocialTemplates

// For the game's start-up.
void RegisterSocialTemplates();
