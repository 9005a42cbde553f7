#include <gtest/gtest.h>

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

namespace {
struct Expected {
    const char* path;
    std::function<bool(GameObject&)> hasClass;
    std::vector<const char*> controls;
};

template <typename T>
bool Carries(GameObject& root) {
    return root.GetComponent<T>() != nullptr;
}

bool InsideScreen(const RectTransform& rect) {
    Rect r = rect.GetRect();
    Rect screen = Screen::ReferenceRect();
    return r.x >= screen.x - 0.5f && r.y >= screen.y - 0.5f && r.x + r.width <= screen.width + 0.5f &&
           r.y + r.height <= screen.height + 0.5f;
}
}  // namespace

TEST(TitlePopupTemplates, EveryPopupCarriesItsClassAndNamedControlsOnScreen) {
    Log::SetEchoLevel(99);
    Engine eng;
    RegisterTitlePopupTemplates();
    RegisterModesTitleTemplates();
    RegisterLobbyTitleTemplates();
    const Expected popups[] = {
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
    for (const auto& p : popups) {
        auto root = Instantiate(Resources::Load(p.path));
        ASSERT_TRUE(root) << p.path;
        std::string path = p.path;
        EXPECT_EQ(root->Name(), path.substr(path.rfind('/') + 1));
        EXPECT_TRUE(p.hasClass(*root)) << p.path;
        for (const char* name : p.controls) {
            auto* control = FindControlObject(*root, name);
            ASSERT_NE(control, nullptr) << p.path << ": " << name;
            auto* rect = control->GetComponent<RectTransform>();
            ASSERT_NE(rect, nullptr) << p.path << ": " << name;
            EXPECT_TRUE(InsideScreen(*rect)) << p.path << ": " << name;
        }
        Destroy(root.get());
    }
}
