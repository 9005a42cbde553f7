/*
 * Defines the getters for the windows whose headers are included here, one macro line each; every
 * getter passes its own name and kept reference to GetLoadedPrefab.
 */
#include "lobby/MainWindowLinker.h"

#include "backend/PopupConsent.h"
#include "battle_screens/PopupLevelUp.h"
#include "lobby/ChapterSelectPopup.h"
#include "lobby/PopupAutoClear.h"
#include "lobby/PopupAutoClearResult.h"
#include "lobby/PopupBuyItem.h"
#include "lobby/PopupHelp.h"
#include "lobby/PopupMailBox.h"
#include "lobby/PopupNotice.h"
#include "lobby/StageStartPopup.h"

// The first name becomes the getter, the template name and, with an m in front, the member, so all
// must match the class declaration. PopupLevelUp, for example, fills mPopupLevelUp from the shared
// folder.
BRACKMOOR_MAIN_WINDOW_LINK(PopupAgreementService, PopupAgreementService, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupPrivacy, PopupPrivacy, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupLevelUp, PopupLevelUp, MainWindowLinker::SHARED_FOLDER)
BRACKMOOR_MAIN_WINDOW_LINK(PopupReverseStart, PopupReverseStart, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupStageStart, PopupStageStart, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupPrepareReverse, PopupPrepareReverse, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupPrepareStage, PopupPrepareStage, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupAutoClear, PopupAutoClear, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupAutoClearResult, PopupAutoClearResult, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupHelp, PopupHelp, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupMailBox, PopupMailBox, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupNotice, PopupNotice, "")
BRACKMOOR_MAIN_WINDOW_LINK(PopupBuyItem, PopupBuyItem, "")
