// Stand-ins for the card, deck and shaman windows until those screens are built: each window opens with its name and a close button and is done when closed; the
// operations the lobby and the other screens call are here with their final signatures. The
// cards' own issue replaces each class with the real one under the same name and template.
#pragma once
#include "backend/RequestEnums.h"
#include "backend/StandInPopup.h"
#include "cards/CardTemplates.h"
#include "cards/PopupBuyUpgradeBead.h"
#include "cards/PopupNewSkin.h"
#include "cards/PopupPVPDeckSetting.h"
#include "cards/PopupSelectSkinColor.h"
#include "cards/PopupSkinStats.h"
#include "cards/PopupSynthesisResult.h"
#include "cards/PopupUserProfile.h"
#include "cards/ShamanUpgradePopups.h"
#include "cards/SynergyPopups.h"
#include "engine/Routine.h"

#define BRACKMOOR_CARD_STAND_IN(Window)                      \
    class Window : public StandInPopup {                     \
    public:                                                  \
        Result OpenPopup() { return OpenStandIn(); }         \
    };

#undef BRACKMOOR_CARD_STAND_IN

// The stand-ins' templates (RegisterCardTemplates registers them with the real windows').
void RegisterCardStandInTemplates();
