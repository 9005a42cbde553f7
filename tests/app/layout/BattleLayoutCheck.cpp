// The layout check of the battle (tests/support/LayoutCheck.h): a stage battle as the game builds
// it, on the reference portrait screen and on a tablet-shaped one. The battle screen while it plays,
// then each window of the battle's registry opened over it in turn: every control of what shows
// must take a finger at its centre.
#include <string>
#include <vector>

#include "battle_screens/PopupChangeBattleUpgrade.h"
#include "battle_screens/PopupContinueGame.h"
#include "battle_screens/PopupDailyDungeonResult.h"
#include "battle_screens/PopupInfiniteWaveResult.h"
#include "battle_screens/PopupLevelUp.h"
#include "battle_screens/PopupPVPResult.h"
#include "battle_screens/PopupPVPRound.h"
#include "battle_screens/PopupPVPStartInfo.h"
#include "battle_screens/PopupPause.h"
#include "battle_screens/PopupReverseResult.h"
#include "battle_screens/PopupStageResult.h"
#include "cards/CardWindows.h"
#include "engine/Screen.h"
#include "store/StoreStandIns.h"
#include "tests/battle_screens/BattleScreenFixture.h"
#include "tests/support/LayoutCheck.h"

namespace {

struct ScreenShape {
    int width, height;
};

class BattleLayoutCheck : public testing::TestWithParam<ScreenShape> {
protected:
    BattleLayoutCheck() {
        engine::Screen::width = GetParam().width;
        engine::Screen::height = GetParam().height;
        engine::Screen::safeArea = {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
        h = std::make_unique<ScreenHarness>();
        // The windows the battle shares with the lobby, from their own folders.
        RegisterLevelUpTemplate();
        RegisterCardTemplates();
        RegisterStoreTemplates();
    }
    ~BattleLayoutCheck() override {
        h.reset();
        engine::Screen::width = static_cast<int>(engine::Screen::kReferenceWidth);
        engine::Screen::height = static_cast<int>(engine::Screen::kReferenceHeight);
        engine::Screen::safeArea = engine::Screen::ReferenceRect();
    }
    std::unique_ptr<ScreenHarness> h;
};

struct Served {
    const char* name;
    WindowBase* (*get)(BattleWindowLinker&);
};
#define SERVED(Name) {#Name, [](BattleWindowLinker& r) -> WindowBase* { return r.Name(); }}

std::string ShapeName(const testing::TestParamInfo<ScreenShape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace

TEST_P(BattleLayoutCheck, EveryControlOfTheBattleAndItsWindowsTakesATouchAtItsCentre) {
    h->Start(h->Stage());
    ASSERT_TRUE(h->UntilPlaying());
    std::vector<std::string> faults;
    layout_check::CheckControlsUnder(h->Panel()->gameObject(), faults);

    auto* registry = BattleWindowLinker::Instance.Get();
    ASSERT_TRUE(registry);
    const Served served[] = {SERVED(StageResult),          SERVED(InfiniteWaveResult),    SERVED(PopupPause),
                             SERVED(PopupLevelUp),         SERVED(PopupReverseResult),    SERVED(PopupDailyDungeonResult),
                             SERVED(PopupContinueGame),    SERVED(PopupChangeBattleUpgrade), SERVED(PopupPVPResult),
                             SERVED(PopupPVPStartInfo),    SERVED(PopupPVPRound),         SERVED(PopupHiddenFailStore),
                             SERVED(PopupGotcha),          SERVED(PopupHeartRecharge),    SERVED(PopupUpgradeAndInfo)};
    for (const auto& window : served) {
        WindowBase* w = window.get(*registry);
        ASSERT_TRUE(w) << window.name;
        w->Open();
        h->Frames(2);
        layout_check::CheckControlsUnder(w->gameObject(), faults);
        w->Close();
        h->Frames(2);
    }
    EXPECT_TRUE(faults.empty()) << layout_check::Report(faults);
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleLayoutCheck, testing::Values(ScreenShape{720, 1280}, ScreenShape{768, 1024}),
                         ShapeName);
