#include "widgets/FrameworkTemplates.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "framework/ControlLookup.h"
#include "framework/GlobalPopupManager.h"
#include "framework/GlobalSlideManager.h"
#include "framework/LoadingManager.h"
#include "framework/NetworkClickBlocker.h"
#include "framework/ToastManager.h"
#include "framework/WindowTemplates.h"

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

TEST(FrameworkTemplates, EveryWindowCarriesItsClassAndNamedControlsOnScreen) {
    Log::SetEchoLevel(99);
    Engine eng;
    RegisterFrameworkTemplates();
    const Expected windows[] = {
        {WindowTemplates::GLOBAL_POPUP, Carries<GlobalPopupManager>,
         {"TitleText", "ContentsText", "Obj_Yes", "Obj_YesOrNo", "Text_YesButton", "Obj_YesOrNoWithPrice",
          "Text_Price", "Image_Currency", "Button_Yes", "Button_No"}},
        {WindowTemplates::TOAST, Carries<ToastManager>, {"Window", "ToastText", "CheckWindow", "CheckText"}},
        {WindowTemplates::SLIDE_MESSAGE, Carries<GlobalSlideManager>, {"MessageObj", "Text"}},
        {WindowTemplates::CLICK_BLOCKER, Carries<NetworkClickBlocker>, {"Text_Loading"}},
        {FrameworkTemplates::LOADING_MANAGER, Carries<LoadingManager>,
         {"LoadingCamera", "DefaultLoading", "ProgressLoadingBar", "Text_Progress", "Text_Tip"}},
    };
    for (const auto& w : windows) {
        auto root = Instantiate(Resources::Load(w.path));
        ASSERT_TRUE(root) << w.path;
        std::string path = w.path;
        EXPECT_EQ(root->Name(), path.substr(path.rfind('/') + 1));
        EXPECT_TRUE(w.hasClass(*root)) << w.path;
        for (const char* name : w.controls) {
            auto* control = FindControlObject(*root, name);
            ASSERT_NE(control, nullptr) << w.path << " " << name;
            if (auto* rect = control->GetComponent<RectTransform>()) {
                EXPECT_TRUE(InsideScreen(*rect)) << w.path << " " << name;
            }
        }
    }
}
