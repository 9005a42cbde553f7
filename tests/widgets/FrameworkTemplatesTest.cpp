/*
 * Checks that each framework window template can be built and holds what the code looks up in it.
 * The templates are registered once, then every table row gives a template path, a check for the
 * component class it must carry and the control names it must contain. CheckTemplate does the work
 * for each row.
 */
#include "widgets/FrameworkTemplates.h"

#include <gtest/gtest.h>

#include "../support/TemplateCheck.h"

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

TEST(FrameworkTemplates, EveryWindowCarriesItsClassAndNamedControlsOnScreen) {
    Log::SetEchoLevel(99);
    Engine eng;
    // Registration has to come before the loop, since the rows name templates by path.
    RegisterFrameworkTemplates();
    // Controls are found by name at run time, so renaming one in a template compiles without
    // complaint; this table is where such a change shows up, and a new control that code relies on
    // belongs in its row.
    const ExpectedTemplate windows[] = {
        {WindowTemplates::GLOBAL_POPUP, Carries<GlobalPopupManager>,
         {"TitleText", "ContentsText", "Obj_Yes", "Obj_YesOrNo", "Text_YesButton", "Obj_YesOrNoWithPrice",
          "Text_Price", "Image_Currency", "Button_Yes", "Button_No"}},
        {WindowTemplates::TOAST, Carries<ToastManager>, {"Window", "ToastText", "CheckWindow", "CheckText"}},
        {WindowTemplates::SLIDE_MESSAGE, Carries<GlobalSlideManager>, {"MessageObj", "Text"}},
        {WindowTemplates::CLICK_BLOCKER, Carries<NetworkClickBlocker>, {"Text_Loading"}},
        {FrameworkTemplates::LOADING_MANAGER, Carries<LoadingManager>,
         {"LoadingCamera", "DefaultLoading", "ProgressLoadingBar", "Text_Progress", "Text_Tip"}},
    };
    for (const auto& w : windows) CheckTemplate(w, false);
}
