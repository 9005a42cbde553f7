// Stand-in for the account level-up notice until the battle screens build it: it opens with its
// name and a close button and is done when closed. Its template is shared by the battle scene
// and the lobby ("Prefab/UI/PopupLevelUp").
#pragma once
#include "backend/StandInPopup.h"

class PopupLevelUp : public StandInPopup {
public:
    static constexpr const char* TEMPLATE = "Prefab/UI/PopupLevelUp";
    Result OpenPopup() { return OpenStandIn(); }
};

// For the game's start-up.
void RegisterLevelUpTemplate();
