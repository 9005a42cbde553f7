/*
 * Checks that the popup templates of three registrars carry their popup class and the controls
 * named for them. The registrars run first on a live engine; a table then pairs each template key
 * with a Carries<> check and control names, and one loop passes the rows to CheckTemplate.
 */
#include <gtest/gtest.h>

#include "../support/TemplateCheck.h"

#include <functional>
#include <string>
#include <vector>

#include "backend/PopupConsent.h"
#include "backend/PopupSelectLogin.h"
#include "backend/TitlePopupTemplates.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "framework/ControlLookup.h"
#include "lobby/LobbyTitleTemplates.h"
#include "lobby/PopupHelp.h"
#include "lobby/PopupMailBox.h"
#include "lobby/PopupNotice.h"
#include "lobby/PopupStory.h"
#include "modes/ModesTitleTemplates.h"
#include "modes/PopupNickname.h"

using namespace engine;

TEST(TitlePopupTemplates, EveryPopupCarriesItsClassAndNamedControlsOnScreen) {
    Log::SetEchoLevel(99);
    // Created before the registrars run and alive until the test ends, so that templates are
    // registered and checked within one engine's lifetime.
    Engine eng;
    RegisterTitlePopupTemplates();
    RegisterModesTitleTemplates();
    RegisterLobbyTitleTemplates();
    // A popup without a row here is not tested, so a new template needs its own. The names are
    // those listed and no more: the story row, for example, asks for Page_1 and Page_4 but says
    // nothing of pages between them.
    const ExpectedTemplate popups[] = {
        {TitlePopupTemplates::SELECT_LOGIN, Carries<PopupSelectLogin>,
         {"Obj_Google", "Obj_Facebook", "Obj_Guest", "Obj_Apple", "Obj_GameCenter", "Obj_IOSFacebook", "Button_Google",
          "Button_Facebook", "Button_Guest"}},
        {TitlePopupTemplates::PRIVACY, Carries<PopupPrivacy>, {"Obj_Korea", "Toggle_Agree", "Text_Desc"}},
        {TitlePopupTemplates::AGREEMENT_SERVICE, Carries<PopupAgreementService>, {"Obj_Korea", "Toggle_Agree"}},
        {ModesTitleTemplates::NICKNAME, Carries<PopupNickname>,
         {"Obj_Close", "Button_DimClose", "Obj_Free", "Button_Submit", "Obj_Gem", "Button_ChangeForGem", "Text_Price",
          "InputField", "Text_PlaceHolder"}},
        {LobbyTitleTemplates::HELP, Carries<PopupHelp>, {"Text_Title", "Text_Desc", "Obj_Prev", "Obj_After", "Button_Close"}},
        {LobbyTitleTemplates::NOTICE, Carries<PopupNotice>,
         {"ScrollView", "Text_Desc", "Obj_DescInfo", "Button_CloseDesc", "Button_Close"}},
        {LobbyTitleTemplates::MAIL_BOX, Carries<PopupMailBox>, {"ScrollView", "TabGroup", "Tab_Mail", "Tab_Gift", "Button_Close"}},
        {LobbyTitleTemplates::STORY, Carries<PopupStory>, {"Page_1", "Page_4", "Button_Skip"}},
    };
    for (const auto& p : popups) CheckTemplate(p);
}
